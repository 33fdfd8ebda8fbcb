// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run_statistics.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>

#include "core/boost_math_policy.h"
#include "core/reference_curves.h"

namespace velmarine {
namespace {

// kStdFloor, 1e-5, as 15 digits.
constexpr Decimal15 kStdFloorShown{100'000'000'000'000, -19};

// The mean the bounds and windows are taken around: the requested one of a
// run, or a loaded sample's own.
struct CentreMean {
    Extended value = 0;
    Extended root = 0;  // its square root
    Decimal15 rootShown;
};

RunFigures FiguresAround(const SampleSums& sums, const CentreMean& centre,
                         const HistogramArray& histogram);

}  // namespace

bool Tally(const SampleArray& samples, std::int32_t N, HistogramArray& histogram,
           const TallyStep& afterEach) {
    std::fill(histogram.begin(), histogram.begin() + kClearedLast + 1, 0);
    for (std::int32_t i = 1; i <= N; ++i) {
        ++histogram[samples[i]];
        if (afterEach && !afterEach()) return false;
    }
    return true;
}

void SampleSums::Add(std::int32_t value) {
    min = count == 0 ? value : std::min(min, value);
    max = count == 0 ? value : std::max(max, value);
    ++count;
    sum += value;
    squares += std::int64_t{value} * value;
}

RunFigures ComputeRunFigures(const SampleArray& samples, std::int32_t N, std::int32_t lambda,
                             const HistogramArray& histogram) {
    SampleSums sums;
    for (std::int32_t i = 1; i <= N; ++i) sums.Add(samples[i]);
    return FiguresFromSums(sums, lambda, histogram);
}

RunFigures FiguresFromSums(const SampleSums& sums, std::int32_t lambda,
                           const HistogramArray& histogram) {
    const CentreMean centre{static_cast<Extended>(lambda), sqrtl(static_cast<Extended>(lambda)),
                            DecimalRoot(static_cast<std::uint64_t>(std::max(lambda, 0)))};
    RunFigures r = FiguresAround(sums, centre, histogram);
    r.Min = std::min(lambda, sums.min);
    r.Max = std::max(lambda, sums.max);
    r.WidthSpan = r.Max - r.Min;
    return r;
}

SampleSums SumsOfTally(const HistogramArray& histogram, std::int32_t n) {
    SampleSums sums;
    for (std::int32_t k = 0; k <= kValueLast && sums.count < n; ++k) {
        const std::int64_t c = histogram[k];
        if (c == 0) continue;
        if (sums.count == 0) sums.min = k;
        sums.max = k;
        sums.count += static_cast<std::int32_t>(c);
        sums.sum += c * k;
        sums.squares += c * k * k;
    }
    return sums;
}

RunFigures DataFigures(const HistogramArray& histogram, std::int32_t n) {
    const SampleSums sums = SumsOfTally(histogram, n);
    // sqrt(sum / n) is the deviation of n values of sum of squares `sum` and
    // sum 0: the same exact rounding as the deviation's.
    const CentreMean centre{ExtendedMean(sums.count, sums.sum),
                            ExtendedDeviation(sums.count, 0, sums.sum),
                            DecimalDeviation(sums.count, 0, sums.sum)};
    RunFigures r = FiguresAround(sums, centre, histogram);
    r.Min = sums.min;
    r.Max = sums.max;
    r.WidthSpan = r.Max - r.Min;
    return r;
}

namespace {

RunFigures FiguresAround(const SampleSums& sums, const CentreMean& centre,
                         const HistogramArray& histogram) {
    RunFigures r;
    const std::int32_t N = sums.count;
    const Extended lambda = centre.value;
    // From the whole sums, not Q / N - Mean^2, which loses up to five digits
    // to cancellation in the x87 type.
    r.Mean = ExtendedMean(N, sums.sum);
    r.Std = std::max(kStdFloor, ExtendedDeviation(N, sums.sum, sums.squares));
    r.Shown.Mean = DecimalQuotient(static_cast<std::uint64_t>(std::max<std::int64_t>(sums.sum, 0)),
                                   static_cast<std::uint64_t>(N));
    // Below 1e-5 (only when all values are equal) the floor shows.
    const Decimal15 std = DecimalDeviation(N, sums.sum, sums.squares);
    r.Shown.Std = std.Digits == 0 || std.Exponent < -19 ? kStdFloorShown : std;

    const Extended root = centre.root;
    r.TheoStd = root;
    r.Shown.TheoStd = centre.rootShown;
    r.WidthScale = Round(root * 8);
    r.GenLowShown = std::max(0, Round(lambda - 5 * root + 1));
    r.GenHighShown = Round(lambda + (lambda < 3 ? 7 : 9) * root);

    // Data range: one value beyond the smallest and the largest value drawn.
    std::int32_t first = 0;
    while (first < kValueLast && histogram[first] == 0) ++first;
    const std::int32_t lowData = first > 0 ? first - 1 : 0;
    // With a single distinct value the range keeps its historical top of 200,
    // but never ends below that value.
    std::int32_t highData = std::max(200, first + 1);
    for (std::int32_t k = first + 1; k <= kValueLast; ++k)
        if (histogram[k] > 0) highData = k + 1;

    r.WindowHigh = Round((lambda < 3 ? 7 : 5) * root + r.Mean);
    r.WindowLow = std::max(0, Round(r.Mean - 4 * root));
    r.PlotLow = std::max(lowData, r.WindowLow);
    r.PlotHigh = std::min(highData, r.WindowHigh);

    // Drawn values stay below lambda + 9 sqrt(lambda), so WindowHigh < 52000;
    // loaded ones are at most 60000, so it stays below 61800, inside the tables.
    std::int32_t inWindow = 0;
    for (std::int32_t k = r.WindowLow; k <= r.WindowHigh; ++k) inWindow += histogram[k];
    r.InWindow = inWindow;
    r.InWindowShare = static_cast<Extended>(inWindow * 100) / N;
    r.Shown.InWindowShare =
        DecimalQuotient(static_cast<std::uint64_t>(inWindow) * 100, static_cast<std::uint64_t>(N));
    return r;
}

}  // namespace

RunFigures RunStatistics(const SampleArray& samples, std::int32_t N, std::int32_t lambda,
                         HistogramArray& histogram) {
    Tally(samples, N, histogram);
    return ComputeRunFigures(samples, N, lambda, histogram);
}

void StoreSummary(const RunFigures& figures, std::int32_t lambda, RunSummary& summary) {
    summary.Lambda = lambda;
    summary.PlotLow = figures.PlotLow;
    summary.Mean = figures.Mean;
    summary.Std = figures.Std;
    summary.PlotHigh = figures.PlotHigh;
}

MeanInterval PoissonMeanInterval(std::int64_t total, std::int32_t n) {
    namespace bm = boost::math;
    using ChiSquareLaw = bm::chi_squared_distribution<Extended, QuietMathPolicy>;
    MeanInterval m;
    if (n < 1 || total < 0) return m;
    const Extended twoN = 2 * static_cast<Extended>(n);
    const Extended twoS = 2 * static_cast<Extended>(total);
    if (total > 0) m.Low = bm::quantile(ChiSquareLaw(twoS), 0.025L) / twoN;
    m.High = bm::quantile(ChiSquareLaw(twoS + 2), 0.975L) / twoN;
    return m;
}

}  // namespace velmarine
