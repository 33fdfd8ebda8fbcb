// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything a run shows, computed from the drawn values and the requested
// mean: the tally, mean and deviation, the bounds and the two windows.

#include <cstdint>
#include <functional>

#include "core/exact_figures.h"
#include "core/extended.h"
#include "core/run_data.h"

namespace velmarine {

// The real figures that the boxes show, from the exact sums: the same digits
// on every platform.
struct ShownFigures {
    Decimal15 Mean;
    Decimal15 Std;  // 1e-5 where Std is at its floor
    Decimal15 TheoStd;
    Decimal15 InWindowShare;
};

struct RunFigures {
    // Mean and Std are the same number on every platform (see ExtendedMean).
    Extended Mean = 0;
    Extended Std = 0;      // never below 1e-5, never NaN
    Extended TheoStd = 0;  // sqrt(lambda)
    std::int32_t Min = 0;  // smallest of lambda and the drawn values
    std::int32_t Max = 0;  // largest of lambda and the drawn values
    // The two numbers of the width text: Max - Min and Round(8 sqrt(lambda)).
    std::int32_t WidthSpan = 0;
    std::int32_t WidthScale = 0;
    // Generator bounds as displayed; they differ from the sampler's own.
    std::int32_t GenLowShown = 0;
    std::int32_t GenHighShown = 0;
    // Statistical window around the mean; InWindow counts the values inside.
    std::int32_t WindowLow = 0;
    std::int32_t WindowHigh = 0;
    // Plot window: the statistical window cut to one value beyond the data.
    // Empty when PlotLow > PlotHigh.
    std::int32_t PlotLow = 0;
    std::int32_t PlotHigh = 0;
    std::int32_t InWindow = 0;
    Extended InWindowShare = 0;  // InWindow * 100 / N
    ShownFigures Shown;
};

// Called after each tallied value; returning false abandons the run (the
// tally is then partial and no figure is computed).
using TallyStep = std::function<bool()>;

// Tallies SampleList[1..N] (N in 1..60000, values in 0..60000) into
// histogram, clearing entries 0..64000 first. False when afterEach abandoned.
bool Tally(const SampleArray& samples, std::int32_t N, HistogramArray& histogram,
           const TallyStep& afterEach = {});

// The sums of the values tallied so far, kept as each one arrives so that a
// run shown value by value need not add them all again. Whole numbers: 60000
// values of at most 60000 sum, and sum their squares, exactly.
struct SampleSums {
    std::int32_t count = 0;
    std::int64_t sum = 0;
    std::int64_t squares = 0;
    std::int32_t min = 0;  // of the values added; meaningless while count is 0
    std::int32_t max = 0;
    void Add(std::int32_t value);
};

// Every figure of a run from its values and its tally, for lambda in 1..50000.
RunFigures ComputeRunFigures(const SampleArray& samples, std::int32_t N, std::int32_t lambda,
                             const HistogramArray& histogram);

// The same figures from the sums of sums.count values (at least one) and the
// tally of exactly those values.
RunFigures FiguresFromSums(const SampleSums& sums, std::int32_t lambda,
                           const HistogramArray& histogram);

// The figures of loaded data from its tally alone (n values, at least one,
// in 0..60000): the mean m stands for the requested mean, so the theoretical
// deviation is sqrt(m) and the bounds and windows are taken around m; Min and
// Max are the data's own.
RunFigures DataFigures(const HistogramArray& histogram, std::int32_t n);

// The whole sums of a tally of n values.
SampleSums SumsOfTally(const HistogramArray& histogram, std::int32_t n);

// Tally and figures in one call.
RunFigures RunStatistics(const SampleArray& samples, std::int32_t N, std::int32_t lambda,
                         HistogramArray& histogram);

// Writes the fields that a replot reads back (N is stored when a run starts).
void StoreSummary(const RunFigures& figures, std::int32_t lambda, RunSummary& summary);

// An exact 95 % confidence interval for the mean of a Poisson law, from n
// values that total total (Garwood's, from the chi-square quantiles):
// [chi2(0.025; 2 total) / 2n, chi2(0.975; 2 total + 2) / 2n], the low end 0
// when total is 0.
struct MeanInterval {
    Extended Low = 0;
    Extended High = 0;
};
MeanInterval PoissonMeanInterval(std::int64_t total, std::int32_t n);

}  // namespace velmarine
