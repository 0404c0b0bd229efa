// weston, the Wayland compositor of the tests where only Wayland is there.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/child_process.h"

// Starts weston with `backend` (its options), listening on `socket` in
// `runtimeDir`, with `variables` set, and waits until it does.
::testing::AssertionResult StartWeston(ChildProcess& weston,
                                       const std::vector<std::string>& backend,
                                       const std::string& runtimeDir, const std::string& socket,
                                       std::vector<std::string> variables,
                                       const std::string& logPrefix);
