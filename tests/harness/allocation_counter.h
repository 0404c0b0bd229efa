// Every allocation of a test program, counted. Linking the counter replaces
// the program's global allocation functions: operator new and new[], and
// (with glibc, outside AddressSanitizer, which owns malloc itself) malloc,
// calloc and realloc, which our layer's and SDL's code call. The replacements
// forward to the same allocators the default ones use, so AddressSanitizer
// keeps checking the memory while they count.
#pragma once

#include <cstddef>

// How many allocations the program has made since it started. Atomic: the
// libraries a test drives may allocate on threads of their own.
std::size_t AllocationCount();
