// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/urn_sampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

#include "core/run_data.h"
#include "tests/core/poisson_reference.h"

namespace velmarine {
namespace {

using reference::PoissonProbability;
using reference::StirlingExcess;

constexpr std::uint64_t kTwo47 = std::uint64_t{1} << 47;
constexpr std::uint64_t kTwo48 = std::uint64_t{1} << 48;

TEST(Puissance, MatchesPowlAndGivesExactlyOneAtExponentZero) {
    struct Case {
        long double base;
        long double exponent;
    };
    // Bases from far below to far above the double range, as the probability
    // tables reach them (50000^200 is about 10^940).
    const Case cases[] = {{1e-4000L, 0}, {0.5L, 0},         {1, 0},       {49, 0},     {50000, 0},
                          {1e4000L, 0},  {2, 10},           {49, 23},     {0.5L, 200}, {50000, 200},
                          {60000, 300},  {1.0L / 60000, 7}, {1000, 0.5L}, {7, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "base " << c.base << " exponent " << c.exponent);
        const long double got = Puissance(c.base, c.exponent);
        if (c.exponent == 0) {
            EXPECT_EQ(got, 1.0L);
        } else {
            const long double want = powl(c.base, c.exponent);
            EXPECT_NEAR(got / want, 1.0L, 1e-15L);
        }
    }
}

TEST(SamplerBoundsFor, MatchesTheTableAndSwitchesRulesBelowThree) {
    struct Case {
        std::int32_t lambda, lo, hi;
    };
    // lambda = 1 and 2 use 9 sqrt(lambda) above, 3 and up use 7 sqrt(lambda);
    // the low bound is raised to 0 when negative.
    const Case cases[] = {{1, 0, 10},   {2, 0, 15},   {3, 0, 15},        {26, 1, 62},
                          {49, 14, 98}, {50, 15, 99}, {1000, 842, 1221}, {50000, 48882, 51565}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lambda " << c.lambda);
        const SamplerBounds b = SamplerBoundsFor(c.lambda);
        EXPECT_EQ(b.lo, c.lo);
        EXPECT_EQ(b.hi, c.hi);
    }
}

TEST(ScaledProbability, ExactUpTo200StirlingAbove) {
    struct Case {
        std::int32_t k, lambda;
    };
    const Case cases[] = {{0, 1},       {1, 1},      {8, 1},         {0, 49},
                          {49, 49},     {80, 49},    {199, 200},     {200, 200},
                          {201, 200},   {201, 201},  {260, 201},     {0, 11350},
                          {1000, 1000}, {881, 1000}, {49265, 50000}, {50000, 50000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "k " << c.k << " lambda " << c.lambda);
        const long double want = 64000 * PoissonProbability(c.k, c.lambda);
        const long double got = ScaledProbability(c.k, c.lambda);
        // Up to 200 the exact formula: only evaluation error. Above, Stirling's
        // missing 1/(12k) term, no less and no more.
        const long double excess = c.k <= kExactLast ? 0 : StirlingExcess(c.k);
        EXPECT_NEAR(logl(got / want), excess, 1e-12L + excess * 1e-3L);
    }
    // exp(-50000) underflows: the exact part of a large mean is exactly 0.
    EXPECT_EQ(ScaledProbability(0, 50000), 0.0L);
    EXPECT_EQ(ScaledProbability(200, 50000), 0.0L);
}

// Number of slots 1..m holding each value, after checking that the urn is in
// ascending order with every slot from m + 1 to 64000 empty. m may pass
// 64000 (never 65000): those slots are filled but never picked.
std::vector<std::int32_t> UrnCounts(const Urn& urn) {
    std::vector<std::int32_t> counts(kUrnValueLast + 1, 0);
    EXPECT_LE(urn.m, kTableLast);
    for (std::int32_t s = 1; s <= std::min(urn.m, kTableLast); ++s) {
        const std::int32_t v = urn.slot[s];
        if (v < 0 || v > kUrnValueLast || (s > 1 && urn.slot[s - 1] > v)) {
            ADD_FAILURE() << "slot " << s << " holds " << v << " after " << urn.slot[s - 1];
            return counts;
        }
        ++counts[v];
    }
    for (std::int32_t s = urn.m + 1; s <= kSlotLast; ++s) {
        if (urn.slot[s] != kEmptySlot) {
            ADD_FAILURE() << "slot " << s << " above m = " << urn.m << " holds " << urn.slot[s];
            break;
        }
    }
    return counts;
}

TEST(BuildUrn, EachValueFillsItsRoundedShareOfSlots) {
    struct Case {
        std::int32_t lambda, first, last;
    };
    // first..last are the smallest and largest value in the urn. The means
    // cover m below 64000 (49, 11350), at it (1, 5000) and above it (50, 200).
    const Case cases[] = {{1, 0, 8},
                          {2, 0, 10},
                          {3, 0, 13},
                          {26, 7, 50},
                          {49, 23, 80},
                          {50, 23, 82},
                          {200, 146, 259},
                          {201, 146, 260},
                          {1000, 881, 1123},
                          {5000, 4746, 5258},
                          {11350, 10978, 11725},
                          {50000, 49265, 50738}};
    auto urn = std::make_unique<Urn>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lambda " << c.lambda);
        BuildUrn(c.lambda, *urn);
        ASSERT_TRUE(urn->m >= 63900 && urn->m <= 64100) << "m = " << urn->m;
        EXPECT_EQ(urn->slot[1], c.first);
        EXPECT_EQ(urn->slot[urn->m], c.last);

        const std::vector<std::int32_t> counts = UrnCounts(*urn);
        // Each count is 64000 P(X = k) rounded to the nearest integer; the
        // independent law differs from the urn's only by Stirling's term.
        for (std::int32_t k = 0; k <= kUrnValueLast; ++k) {
            const long double scaled = 64000 * PoissonProbability(k, c.lambda);
            const long double slack = k <= kExactLast ? 1e-9L : scaled * StirlingExcess(k) * 1.01L;
            ASSERT_LE(fabsl(counts[k] - scaled), 0.5L + slack)
                << "value " << k << " fills " << counts[k] << " slots for " << scaled;
        }
    }
}

// The values whose urns must match bit for bit: the small means, the switch
// between the exact and the Stirling part, the region where exp(-lambda)
// underflows, the largest mean, and a spread across the whole range.
std::vector<std::int32_t> IdentityMeans() {
    std::vector<std::int32_t> means = {1,   2,   3,   26,   49,   50,   199,
                                       200, 201, 202, 1000, 4999, 5000, 50000};
    for (std::int32_t lambda = 11300; lambda <= 11400; lambda += 10) means.push_back(lambda);
    // 120 means spaced evenly in log scale (dense where the urn changes fast)
    // and 120 seeded uniform ones.
    for (int i = 0; i < 120; ++i)
        means.push_back(static_cast<std::int32_t>(lrint(std::pow(50000.0, i / 119.0))));
    std::mt19937 generator(7);
    std::uniform_int_distribution<std::int32_t> uniform(1, 50000);
    for (int i = 0; i < 120; ++i) means.push_back(uniform(generator));
    return means;
}

TEST(BuildUrn, EqualsTheFullEvaluation) {
    auto fast = std::make_unique<Urn>();
    auto full = std::make_unique<Urn>();
    auto probs = std::make_unique<ProbTable>();
    for (const std::int32_t lambda : IdentityMeans()) {
        SCOPED_TRACE(::testing::Message() << "lambda " << lambda);
        // Poison the fast urn so that a slot it leaves unwritten shows.
        fast->slot.fill(77777);
        fast->m = -5;
        BuildUrn(lambda, *fast);
        BuildUrnFull(lambda, *full, *probs);
        ASSERT_EQ(fast->m, full->m);
        // Slots 1..64000 can be picked; filled ones above 64000 must agree too.
        const auto end = fast->slot.begin() + std::max(kSlotLast, full->m) + 1;
        const auto diff = std::mismatch(fast->slot.begin() + 1, end, full->slot.begin() + 1);
        ASSERT_TRUE(diff.first == end)
            << "first difference at slot " << diff.first - fast->slot.begin();
    }
}

// The exact reference: U = r / 2^48 and U * 63999 both fit the 64-bit
// significand, so lrintl rounds the true product, ties to even.
std::int32_t ReferenceSlot(std::uint64_t r48) {
    const long double u = static_cast<long double>(r48) / static_cast<long double>(kTwo48);
    return static_cast<std::int32_t>(lrintl(u * 63999)) + 1;
}

TEST(SlotFromUniform, RoundsTiesToEvenOverSlots1To64000) {
    struct Case {
        std::uint64_t r48;
        std::int32_t slot;
    };
    // U = 1/2 gives 31999.5 exactly, the only tie: it goes to the even 32000.
    const Case cases[] = {{0, 1},
                          {1, 1},
                          {kTwo47 - 1, 32000},
                          {kTwo47, 32001},
                          {kTwo47 + 1, 32001},
                          {kTwo48 - 1, 64000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "r " << c.r48);
        EXPECT_EQ(SlotFromUniform(c.r48), c.slot);
        EXPECT_EQ(ReferenceSlot(c.r48), c.slot);
    }

    // Both sides of every rounding boundary j + 1/2 = r * 63999 / 2^48: the
    // map is monotone, so this covers every r.
    for (std::uint64_t j = 0; j < 63999; ++j) {
        const std::uint64_t twice = (2 * j + 1) * kTwo47;  // < 2^64 for every j here
        const std::uint64_t boundary = twice / 63999 + (twice % 63999 != 0);
        ASSERT_EQ(SlotFromUniform(boundary - 1), ReferenceSlot(boundary - 1)) << "j " << j;
        ASSERT_EQ(SlotFromUniform(boundary), ReferenceSlot(boundary)) << "j " << j;
    }

    std::mt19937_64 generator(11);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t r = generator() >> 16;
        ASSERT_EQ(SlotFromUniform(r), ReferenceSlot(r)) << "r " << r;
    }
}

TEST(TirageUrne, FillsOneToCountWithUrnValuesAndZeroesTheRest) {
    struct Case {
        std::int32_t lambda, count;
    };
    // 49 and 11350 leave slots above m (redraws); 50 fills past 64000.
    const Case cases[] = {{1, 2},     {1, 60000},  {2, 1},     {3, 60000},
                          {49, 1000}, {50, 60000}, {11350, 2}, {50000, 60000}};
    constexpr std::int32_t kSentinel = 0x5A5A;
    auto samples = std::make_unique<SampleArray>();
    auto urn = std::make_unique<Urn>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lambda " << c.lambda << " count " << c.count);
        samples->fill(kSentinel);
        TirageUrne(c.lambda, c.count, *samples, 1234 + c.lambda);
        BuildUrn(c.lambda, *urn);
        const std::vector<std::int32_t> counts = UrnCounts(*urn);
        const SamplerBounds b = SamplerBoundsFor(c.lambda);

        EXPECT_EQ((*samples)[0], 0);
        for (std::int32_t i = 1; i <= c.count; ++i) {
            const std::int32_t v = (*samples)[i];
            ASSERT_TRUE(v >= b.lo && v <= b.hi) << "value " << v << " at " << i;
            ASSERT_GT(counts[v], 0) << "value " << v << " at " << i << " is not in the urn";
        }
        for (std::int32_t i = c.count + 1; i <= kClearedLast; ++i)
            ASSERT_EQ((*samples)[i], 0) << "index " << i;
        // Entries above 64000 are never written.
        for (std::int32_t i = kClearedLast + 1; i <= kTableLast; ++i)
            ASSERT_EQ((*samples)[i], kSentinel) << "index " << i;
    }
}

TEST(TirageUrne, SeedDecidesTheDrawAndTheClockReseedsEveryCall) {
    auto a = std::make_unique<SampleArray>();
    auto b = std::make_unique<SampleArray>();
    TirageUrne(49, 1000, *a, 99);
    TirageUrne(49, 1000, *b, 99);
    EXPECT_EQ(*a, *b);
    TirageUrne(49, 1000, *b, 100);
    EXPECT_NE(*a, *b);
    // Two time-seeded runs of 1000 values coincide only if the clock repeats.
    TirageUrne(49, 1000, *a);
    TirageUrne(49, 1000, *b);
    EXPECT_NE(*a, *b);
}

TEST(TirageUrne, ASeedReplaysItsDrawBitForBit) {
    // A seed written down from an earlier run, or from an earlier version of
    // the program, must give the same values: these are pinned, so a change of
    // generator, of the slot pick or of the urn shows here.
    struct Case {
        std::int32_t lambda;
        std::uint32_t seed;
        std::int32_t first[8];
    };
    const Case cases[] = {
        {49, 123456789u, {46, 45, 41, 36, 57, 46, 39, 46}},
        {1, 0u, {0, 4, 0, 1, 1, 0, 1, 1}},
        {50000, 4294967295u, {49817, 50215, 50216, 50003, 49872, 49919, 49968, 49681}}};
    auto a = std::make_unique<SampleArray>();
    auto b = std::make_unique<SampleArray>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lambda " << c.lambda << " seed " << c.seed);
        TirageUrne(c.lambda, 60000, *a, c.seed);
        for (int i = 0; i < 8; ++i) EXPECT_EQ((*a)[i + 1], c.first[i]) << "value " << i + 1;
        // Another draw in between leaves nothing behind: the same seed, the
        // same 60000 values.
        TirageUrne(c.lambda == 1 ? 2 : 1, 60000, *b, c.seed + 1);
        TirageUrne(c.lambda, 60000, *b, c.seed);
        EXPECT_EQ(*a, *b);
    }

    // A clock-seeded draw hands back its seed, which replays it exactly.
    for (const std::int32_t lambda : {1, 49, 50000}) {
        SCOPED_TRACE(::testing::Message() << "clock-seeded, lambda " << lambda);
        const std::uint32_t seed = TirageUrne(lambda, 60000, *a).seed;
        TirageUrne(lambda, 60000, *b, seed);
        EXPECT_EQ(*a, *b);
    }
}

TEST(TirageUrne, CountsThePicksAboveMThatItDrawsAgain) {
    // An independent replay of the picks: the same generator, the exact slot
    // of each pick, the reference urn. A pick above m is drawn again; every
    // other pick is the next value, which must be the draw's own.
    struct Case {
        std::int32_t lambda, count;
        std::uint32_t seed;
    };
    // 49 and 11350 leave slots above m; 50 fills past 64000 (no redraw), 1
    // fills exactly 64000.
    const Case cases[] = {{49, 60000, 314159u}, {11350, 60000, 27u}, {50, 60000, 8u}, {1, 2, 0u}};
    auto samples = std::make_unique<SampleArray>();
    auto urn = std::make_unique<Urn>();
    auto probs = std::make_unique<ProbTable>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lambda " << c.lambda << " seed " << c.seed);
        const UrnDraw draw = TirageUrne(c.lambda, c.count, *samples, c.seed);
        EXPECT_EQ(draw.seed, c.seed);
        BuildUrnFull(c.lambda, *urn, *probs);
        std::mt19937_64 generator(c.seed);
        std::int64_t above = 0;
        for (std::int32_t i = 1; i <= c.count;) {
            const std::int32_t s = ReferenceSlot(generator() >> 16);
            if (s > urn->m) {
                ++above;
                continue;
            }
            ASSERT_EQ((*samples)[i], urn->slot[s]) << "value " << i;
            ++i;
        }
        EXPECT_EQ(draw.redraws, above);
        if (urn->m < kSlotLast) {
            EXPECT_GT(above, 0) << "a draw of 60000 leaves slots above m unpicked";
        } else {
            EXPECT_EQ(above, 0);
        }
    }
}

TEST(ClockSeed, ConsecutiveCallsDifferAndSpreadOverTheRange) {
    // Calls microseconds or less apart, as two runs can be: every seed differs,
    // and the seeds are not just a counter in the low bits.
    constexpr int kCalls = 1000;
    std::vector<std::uint32_t> seeds(kCalls);
    for (std::uint32_t& seed : seeds) seed = ClockSeed();
    std::vector<std::uint32_t> sorted = seeds;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << "two calls gave the same seed";
    EXPECT_LT(sorted.front(), 1u << 31);
    EXPECT_GE(sorted.back(), 1u << 31);
}

// Upper critical value of the chi-square law with df degrees of freedom at
// the normal quantile z (Wilson-Hilferty). z = 5 is a tail of about 3e-7; for
// small df the approximation overstates the true quantile, which only makes
// a false failure rarer.
double ChiSquareCritical(int df, double z) {
    const double a = 2.0 / (9.0 * df);
    return df * std::pow(1 - a + z * std::sqrt(a), 3);
}

TEST(TirageUrne, SampleFitsThePoissonLaw) {
    // The urn quantises each probability to 1/64000, which a sample of 60000
    // cannot see; nor can it see a fault of one slot, which the urn counts and
    // the slot map above catch. A misplaced value, a wrong formula on either
    // side of 200 or a badly wired uniform source moves whole bins and fails.
    const std::int32_t means[] = {1, 2, 3, 26, 49, 199, 200, 201, 1000, 11350, 50000};
    constexpr std::int32_t kCount = 60000;
    auto samples = std::make_unique<SampleArray>();
    for (const std::int32_t lambda : means) {
        SCOPED_TRACE(::testing::Message() << "lambda " << lambda);
        TirageUrne(lambda, kCount, *samples, 5000 + lambda);
        std::vector<std::int64_t> observed(kUrnValueLast + 1, 0);
        for (std::int32_t i = 1; i <= kCount; ++i) ++observed[(*samples)[i]];

        // Bins of consecutive values, each expecting at least 5; the tails
        // beyond the first and the last bin fold into them.
        std::vector<long double> binExpected;
        std::vector<std::int64_t> binObserved;
        long double e = 0;
        std::int64_t o = 0;
        for (std::int32_t k = 0; k <= kUrnValueLast; ++k) {
            e += kCount * PoissonProbability(k, lambda);
            o += observed[k];
            if (e >= 5) {
                binExpected.push_back(e);
                binObserved.push_back(o);
                e = 0;
                o = 0;
            }
        }
        binExpected.back() += e;
        binObserved.back() += o;

        long double chi2 = 0;
        for (std::size_t b = 0; b < binExpected.size(); ++b) {
            const long double d = binObserved[b] - binExpected[b];
            chi2 += d * d / binExpected[b];
        }
        const int df = static_cast<int>(binExpected.size()) - 1;
        EXPECT_LT(chi2, ChiSquareCritical(df, 5.0)) << df << " degrees of freedom";
    }
}

}  // namespace
}  // namespace velmarine
