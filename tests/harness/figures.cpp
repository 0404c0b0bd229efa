/*
 * Turns one number into a report property and a line on stdout.
 */
#include "harness/figures.h"

#include <gtest/gtest.h>

#include <cstdio>

void RecordFigure(const std::string& name, long value) {
    testing::Test::RecordProperty(name, std::to_string(value));
    std::printf("%s: %ld\n", name.c_str(), value);
}
