// The figures a test measures (counts, rates), recorded one way: as a
// property of the running test in GoogleTest's XML report, and on the test's
// output as "name: value", where CTest's log shows it.
#pragma once

#include <string>

void RecordFigure(const std::string& name, long value);
