// The table of Ellipse calls that the probe draws: a surface size and a box.
#pragma once

#include <vector>

struct ProbeCase {
    int width;  // of the surface
    int height;
    int left;  // the box given to Ellipse
    int top;
    int right;
    int bottom;
};

// Every case, in a fixed order: each disc radius from 2 to 55 whole at each
// parity of its centre, partly off each edge and corner, just off and far off
// the surface, and odd-sided squares.
std::vector<ProbeCase> ProbeCases();
