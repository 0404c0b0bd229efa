// The XScreenSaver hack from its command line to its exit code
// (hack_start.cpp), apart from its entry so that tests can start it.
#pragma once

// What the hack's main returns.
int RunHack(int argc, char** argv);
