// SPDX-License-Identifier: GPL-3.0-or-later
// BuildUrn on this platform against the urns that the full evaluation built
// on x86-64 (tests/data/urn_digests.txt), at every mean. The wider long double
// of other targets must round every count the same way.

#include "tests/core/urn_digest.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/urn_sampler.h"

#ifndef VELMARINE_URN_DIGESTS
#error "VELMARINE_URN_DIGESTS must name tests/data/urn_digests.txt"
#endif

namespace velmarine {

void PrintTo(const UrnDigest& d, std::ostream* os) {
    char runs[17];
    std::snprintf(runs, sizeof runs, "%016llx", static_cast<unsigned long long>(d.runs));
    *os << "m " << d.m << ", slots " << d.first << ".." << d.last << ", runs " << runs;
}

namespace {

constexpr std::int32_t kLambdaLast = 50000;
constexpr std::int32_t kBlock = 1000;  // means per test

// The file's line for every mean, indexed by lambda; empty when the file is
// missing, malformed or does not hold each of 1..50000 once.
const std::vector<UrnDigest>& Expected() {
    static const std::vector<UrnDigest> table = [] {
        std::vector<UrnDigest> digests(kLambdaLast + 1);
        std::ifstream in(VELMARINE_URN_DIGESTS);
        std::string line;
        std::int32_t count = 0;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            UrnDigest d;
            unsigned long long runs = 0;
            char extra = 0;
            if (std::sscanf(line.c_str(), "%d %d %d %d %llx %c", &d.lambda, &d.m, &d.first, &d.last,
                            &runs, &extra) != 5 ||
                d.lambda < 1 || d.lambda > kLambdaLast || digests[d.lambda].lambda != 0)
                return std::vector<UrnDigest>{};
            d.runs = runs;
            digests[d.lambda] = d;
            ++count;
        }
        if (count != kLambdaLast) return std::vector<UrnDigest>{};
        return digests;
    }();
    return table;
}

class UrnDigests : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(UrnDigests, BuildUrnMatchesTheFullEvaluationOnX86) {
    const std::vector<UrnDigest>& expected = Expected();
    ASSERT_FALSE(expected.empty())
        << VELMARINE_URN_DIGESTS << " is missing or does not hold one line per mean";
    auto urn = std::make_unique<Urn>();
    const std::int32_t first = GetParam();
    int failures = 0;
    for (std::int32_t lambda = first; lambda < first + kBlock && failures < 10; ++lambda) {
        BuildUrn(lambda, *urn);
        const UrnDigest got = DigestOf(lambda, *urn);
        EXPECT_EQ(got, expected[lambda]) << "lambda " << lambda;
        failures += got != expected[lambda];
    }
}

// Fifty tests of a thousand means, which GoogleTest's shards (dealt in turn)
// and a parallel CTest run share out evenly.
INSTANTIATE_TEST_SUITE_P(Means, UrnDigests, ::testing::Range(1, kLambdaLast + 1, kBlock),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                             return "From" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace velmarine
