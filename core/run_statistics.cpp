// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run_statistics.h"

#include <algorithm>
#include <cmath>

#include "core/reference_curves.h"

namespace velmarine {
namespace {

// kStdFloor, 1e-5, as 15 digits.
constexpr Decimal15 kStdFloorShown{100'000'000'000'000, -19};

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
    RunFigures r;
    const std::int32_t N = sums.count;
    r.Min = std::min(lambda, sums.min);
    r.Max = std::max(lambda, sums.max);
    // From the whole sums, not Q / N - Mean^2, which loses up to five digits
    // to cancellation in the x87 type.
    r.Mean = ExtendedMean(N, sums.sum);
    r.Std = std::max(kStdFloor, ExtendedDeviation(N, sums.sum, sums.squares));
    r.Shown.Mean = DecimalQuotient(static_cast<std::uint64_t>(std::max<std::int64_t>(sums.sum, 0)),
                                   static_cast<std::uint64_t>(N));
    // Below 1e-5 (only when all values are equal) the floor shows.
    const Decimal15 std = DecimalDeviation(N, sums.sum, sums.squares);
    r.Shown.Std = std.Digits == 0 || std.Exponent < -19 ? kStdFloorShown : std;

    const Extended root = sqrtl(static_cast<Extended>(lambda));
    r.TheoStd = root;
    r.Shown.TheoStd = DecimalRoot(static_cast<std::uint64_t>(std::max(lambda, 0)));
    r.WidthSpan = r.Max - r.Min;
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

    // Drawn values stay below lambda + 9 sqrt(lambda), so WindowHigh < 52000.
    std::int32_t inWindow = 0;
    for (std::int32_t k = r.WindowLow; k <= r.WindowHigh; ++k) inWindow += histogram[k];
    r.InWindow = inWindow;
    r.InWindowShare = static_cast<Extended>(inWindow * 100) / N;
    r.Shown.InWindowShare =
        DecimalQuotient(static_cast<std::uint64_t>(inWindow) * 100, static_cast<std::uint64_t>(N));
    return r;
}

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

}  // namespace velmarine
