// The logs a test's processes write (X servers, compositors, the daemon, the
// program itself), shown when the test fails: each one's path and its last
// lines. A failed check often only shows the effect (no picture, no window,
// a lost display) while the cause is told in one of these, such as a
// compositor that could not allocate its buffers.
#pragma once

#include <string>

// Notes a log file of the current test; if the test fails, its path and its
// last lines are printed at the test's end.
void NoteTestLog(const std::string& path);
