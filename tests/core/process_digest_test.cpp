// SPDX-License-Identifier: GPL-3.0-or-later
// The arrival times and colours of seeded runs' Poisson processes on this
// platform against those tools/process_digests wrote on x86-64
// (tests/data/process_digests.txt): the page must make the same, digit for
// digit.

#include "tests/core/process_digest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifndef VELMARINE_PROCESS_DIGESTS
#error "VELMARINE_PROCESS_DIGESTS must name tests/data/process_digests.txt"
#endif

namespace velmarine {
namespace {

TEST(ProcessDigests, SeededRunsMakeTheSameArrivalsAsOnX8664) {
    std::ifstream in(VELMARINE_PROCESS_DIGESTS);
    ASSERT_TRUE(in) << VELMARINE_PROCESS_DIGESTS;
    int runs = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        bool digested = false;
        const std::optional<ProcessDigest> want = ReadProcessDigestLine(line, digested);
        ASSERT_TRUE(want && digested) << line;
        const ProcessDigest got = DigestProcess(want->lambda, want->n, want->seed);
        EXPECT_EQ(ProcessDigestLine(got), ProcessDigestLine(*want));
        ++runs;
    }
    EXPECT_GE(runs, 5);
}

}  // namespace
}  // namespace velmarine
