// SPDX-License-Identifier: GPL-3.0-or-later
// BuildUrn on this platform against the urns that the full evaluation built
// on x86-64 (tests/data/urn_digests.txt), with the shape every urn must have.
// Means/… sweeps every mean; Sample/… takes every mean up to 300 and every
// 25th above, for the builds where a whole sweep costs too much (emulated
// arm64, the sanitizers) and finds the same faults: the wider long double of
// other targets must round every count the same way.

#include "tests/core/urn_digest.h"

#include <algorithm>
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

// The means first, first + stride, ... up to last.
struct MeanBlock {
    std::int32_t first, last, stride;
};
void PrintTo(const MeanBlock& b, std::ostream* os) {
    *os << b.first << ".." << b.last << " step " << b.stride;
}

// Between 63000 and 65000 filled slots, in ascending order, each inside the
// sampler's bounds (so a redraw only follows a pick above m), and every slot
// from m + 1 to 64000 empty.
void ExpectUrnShape(std::int32_t lambda, const Urn& urn) {
    const SamplerBounds b = SamplerBoundsFor(lambda);
    const std::int32_t m = urn.m;
    ASSERT_TRUE(m >= 63000 && m <= 65000) << "lambda " << lambda << ": m = " << m;
    // Ascending with both ends inside puts every value inside.
    const std::int32_t* slot = urn.slot.data();
    bool descends = false;
    for (std::int32_t s = 2; s <= m; ++s) descends |= slot[s] < slot[s - 1];
    ASSERT_TRUE(!descends && slot[1] >= b.lo && slot[m] <= b.hi)
        << "lambda " << lambda << ": urn " << slot[1] << ".." << slot[m]
        << (descends ? " not ascending" : "") << ", bounds " << b.lo << ".." << b.hi;
    for (std::int32_t s = m + 1; s <= kSlotLast; ++s)
        ASSERT_EQ(urn.slot[s], kEmptySlot) << "lambda " << lambda << ", slot " << s;
}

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

class UrnDigests : public ::testing::TestWithParam<MeanBlock> {};

TEST_P(UrnDigests, BuildUrnMatchesTheFullEvaluationOnX86) {
    const std::vector<UrnDigest>& expected = Expected();
    ASSERT_FALSE(expected.empty())
        << VELMARINE_URN_DIGESTS << " is missing or does not hold one line per mean";
    auto urn = std::make_unique<Urn>();
    const MeanBlock block = GetParam();
    int failures = 0;
    for (std::int32_t lambda = block.first; lambda <= block.last && failures < 10;
         lambda += block.stride) {
        BuildUrn(lambda, *urn);
        const UrnDigest got = DigestOf(lambda, *urn);
        EXPECT_EQ(got, expected[lambda]) << "lambda " << lambda;
        failures += got != expected[lambda];
        ExpectUrnShape(lambda, *urn);
        if (HasFatalFailure()) return;
    }
}

std::string BlockName(const ::testing::TestParamInfo<MeanBlock>& info) {
    return "From" + std::to_string(info.param.first);
}

// Fifty tests of a thousand means, which GoogleTest's shards (dealt in turn)
// and a parallel CTest run share out evenly.
std::vector<MeanBlock> EveryMean() {
    std::vector<MeanBlock> blocks;
    for (std::int32_t first = 1; first <= kLambdaLast; first += kBlock)
        blocks.push_back({first, first + kBlock - 1, 1});
    return blocks;
}
INSTANTIATE_TEST_SUITE_P(Means, UrnDigests, ::testing::ValuesIn(EveryMean()), BlockName);

// Every mean up to 300, where the exact and the Stirling parts meet and the
// urn changes fastest, then every 25th mean, in blocks of about equal cost.
std::vector<MeanBlock> SampledMeans() {
    std::vector<MeanBlock> blocks = {{1, 300, 1}};
    for (std::int32_t first = 325; first <= kLambdaLast; first += 5000)
        blocks.push_back({first, std::min(first + 4999, kLambdaLast), 25});
    return blocks;
}
INSTANTIATE_TEST_SUITE_P(Sample, UrnDigests, ::testing::ValuesIn(SampledMeans()), BlockName);

}  // namespace
}  // namespace velmarine
