// SPDX-License-Identifier: GPL-3.0-or-later
// The real figures rounded to 15 digits from whole numbers, against values
// worked out by hand or with 60-digit decimal arithmetic.

#include "core/exact_figures.h"

#include <gtest/gtest.h>

#include "core/quad.h"
#include "core/reference_curves.h"
#include "core/run_statistics.h"

using namespace velmarine;

namespace {

constexpr std::uint64_t kE14 = 100'000'000'000'000;

}  // namespace

TEST(ExactFigures, RoundedTo15DigitsOfTheExactValue) {
    struct Row {
        const char* what;
        Decimal15 got;
        Decimal15 want;
    };
    const Row rows[] = {
        {"1/3", DecimalQuotient(1, 3), {333'333'333'333'333, -15}},
        {"2/3 rounds up", DecimalQuotient(2, 3), {666'666'666'666'667, -15}},
        // Exactly halfway: away from zero, as the general format writes a tie.
        {"a tie", DecimalQuotient(1'000'000'000'000'005, 10), {100'000'000'000'001, 0}},
        {"a tie that carries", DecimalQuotient(9'999'999'999'999'995, 10), {kE14, 1}},
        {"one value 1 in 60000", DecimalQuotient(1, 60000), {166'666'666'666'667, -19}},
        {"a whole number", DecimalQuotient(6'000'000, 1), {6 * kE14, -8}},
        {"zero", DecimalQuotient(0, 7), {0, 0}},
        {"sqrt 2", DecimalRoot(2), {141'421'356'237'310, -14}},
        {"sqrt 50000", DecimalRoot(50000), {223'606'797'749'979, -12}},
        {"sqrt 6400", DecimalRoot(6400), {8 * kE14, -13}},
        // The deviations of two runs of 60000 values (S and Q of λ = 6400,
        // seed 2026 and of λ = 50000, seed 99): 80.07193014533696... and
        // 222.83908924016537..., where Q / N - Mean^2 in the x87 type gave
        // 80.0719301453369 and 222.839089240166.
        {"deviation at 6400",
         DecimalDeviation(60000, 384006241, 2458064576289),
         {800'719'301'453'370, -13}},
        {"deviation at 50000",
         DecimalDeviation(60000, 3000007697, 150003749136569),
         {222'839'089'240'165, -12}},
        {"all values equal", DecimalDeviation(5, 10, 20), {0, 0}},
        // 1 and 0: sqrt(2 - 1) / 2, a root that is exactly rational.
        {"half", DecimalDeviation(2, 1, 1), {5 * kE14, -15}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.got.Digits, r.want.Digits) << r.what;
        EXPECT_EQ(r.got.Exponent, r.want.Exponent) << r.what;
    }
}

TEST(ExactFigures, MeanAndDeviationAreTheSameNumberEverywhere) {
    // The binary128 quotient rounded to 64 bits: 1/3 as the x87 type holds it.
    EXPECT_EQ(ExtendedMean(3, 1), static_cast<Extended>(0xaaaaaaaaaaaaaaabULL) * 0x1p-65L);
    // 384006241 / 60000 = 6400.10401666..., to 64 bits.
    EXPECT_EQ(ExtendedMean(60000, 384006241),
              static_cast<Extended>(0xc800d506b0ac9401ULL) * 0x1p-51L);
    EXPECT_EQ(ExtendedDeviation(5, 10, 20), 0);
    // sqrt(2) / 1 rounded to 64 bits: 0xb504f333f9de6484 / 2^63 (it rounds down).
    EXPECT_EQ(ExtendedDeviation(2, 0, 1) * 2,
              static_cast<Extended>(0xb504f333f9de6484ULL) * 0x1p-63L);
    EXPECT_EQ(QuadToExtended(Quad(1) / 3), static_cast<Extended>(0xaaaaaaaaaaaaaaabULL) * 0x1p-65L);
}

TEST(ExactFigures, RunFiguresShowTheRoundedDigits) {
    SampleSums sums;
    HistogramArray histogram{};
    for (const std::int32_t v : {0, 4}) {
        sums.Add(v);
        ++histogram[v];
    }
    const RunFigures f = FiguresFromSums(sums, 1, histogram);
    EXPECT_EQ(f.Shown.Mean, (Decimal15{2 * kE14, -14}));
    EXPECT_EQ(f.Shown.Std, (Decimal15{2 * kE14, -14}));
    EXPECT_EQ(f.Shown.TheoStd, (Decimal15{kE14, -14}));
    // Window 0..8 holds both values.
    EXPECT_EQ(f.Shown.InWindowShare, (Decimal15{kE14, -12}));

    // All values equal: the deviation's floor, 1e-5.
    SampleSums same;
    HistogramArray one{};
    for (int i = 0; i < 3; ++i) same.Add(7);
    one[7] = 3;
    const RunFigures g = FiguresFromSums(same, 7, one);
    EXPECT_EQ(g.Shown.Std, (Decimal15{kE14, -19}));
    EXPECT_EQ(g.Std, kStdFloor);
}
