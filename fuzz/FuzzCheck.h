// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An invariant of a fuzz target: a broken one is a finding, so the run stops
// there with the input kept.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond)                                                                        \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "invariant broken at %s:%d: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)
