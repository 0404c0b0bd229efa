// Counts every allocation the process makes, SDL's and Xlib's included, for
// tests that a stretch of running allocates nothing. Linked into a test
// program, it replaces the allocators of the whole process.
#pragma once

// How many allocations the process has made so far.
long AllocationsSoFar();
