// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Poisson process behind a run: its N values are the counts of a process
// of rate lambda in N consecutive windows of one time unit, value i the
// number of arrivals in [i - 1, i). Given its count k, the arrivals of one
// window are k independent uniform times in it, so k uniform times, sorted,
// make an exact Poisson process whose counts are the run's values.
//
// The times come from a counter-based generator keyed by (seed, window,
// index): any window's arrivals are made alone, in any order, and only
// integer arithmetic and correctly rounded double operations go into them,
// so they are the same numbers on every platform (x87 or binary128 long
// double alike). Each arrival is coloured with probability p from a stream of
// its own, keyed by its rank in time order, so a colour never moves a time.
//
// A run of 60000 values at lambda = 50000 holds 3e9 arrivals: nothing here
// makes them all. The gaps, the colours and the windows shorter than a unit
// take the first windows up to a budget of arrivals (WindowsWithin); windows
// of whole units are sums of neighbouring values and need no arrival.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/extended.h"
#include "core/poisson_fit.h"
#include "core/run_data.h"

namespace velmarine {

// The arrivals the gaps, the colours and the short windows use at most.
inline constexpr std::int64_t kProcessArrivalBudget = 1'000'000;

// The window lengths the process is counted in, in quarters of a unit:
// 1/4, 1/2, 1, 2 and 5 units.
inline constexpr std::array<std::int32_t, 5> kWindowQuarters = {1, 2, 4, 8, 20};

// The generator's independent streams.
enum class ProcessStream : std::uint32_t { Times = 1, Colours = 2, Order = 3 };

// SplitMix64's output function (Steele, Lea and Flood's mix, constants of
// Stafford's "Mix13"): the generators' and the class seeds' one mix.
std::uint64_t SplitMix64Mix(std::uint64_t z);

// The index-th 64-bit output of a stream for one window: SplitMix64's
// output function (Steele, Lea and Flood's mix, constants of Stafford's
// "Mix13") over the counter key(seed, stream, window) + (index + 1)·γ, γ =
// 0x9e3779b97f4a7c15, where the key is itself the mix of the seed and the
// stream, mixed again with window·γ. Integer arithmetic only.
std::uint64_t ProcessBits(std::uint32_t seed, ProcessStream stream, std::int32_t window,
                          std::uint64_t index);

// The sorted arrival times of window (1..), count of them, in [window - 1,
// window): the index-th uniform is the top 53 bits of ProcessBits(seed,
// Times, window, index) over 2^53, added to window - 1 in double (a sum that
// would round up to window takes the double just below it). times is
// replaced.
void WindowArrivals(std::uint32_t seed, std::int32_t window, std::int32_t count,
                    std::vector<double>& times);

// The same times in the order they are drawn, for what only counts them
// (a picture's pixel columns): no sort.
void WindowArrivalsUnsorted(std::uint32_t seed, std::int32_t window, std::int32_t count,
                            std::vector<double>& times);

// Whether the rank-th arrival (0.., in time order) of window is coloured at
// probability p: the top 53 bits of ProcessBits(seed, Colours, window, rank)
// below p·2^53, an exact comparison. p = 0 colours none, p = 1 all.
bool ArrivalColoured(std::uint32_t seed, std::int32_t window, std::int32_t rank, double p);

// The counts of the windows of one time unit that the run holds, window i at
// [i - 1]: a run's values and a listed sample's in their order; a frequency
// table has no order, so its values are shuffled by the keyed generator
// (stream Order, Fisher and Yates's shuffle with integer draws).
std::vector<std::int32_t> UnitWindowCounts(const RunData& run);
// The process's rate: the requested lambda of a run, the mean of loaded data.
Extended ProcessRate(const RunSummary& summary);

// How many of the first windows the budget covers: the most whose arrivals
// add up to at most budget, and at least one when there is any window.
std::int32_t WindowsWithin(std::span<const std::int32_t> counts, std::int64_t budget);
// The arrivals of the first windows.
std::int64_t ArrivalsIn(std::span<const std::int32_t> counts, std::int32_t windows);

// The counts of consecutive windows of quarters/4 units from time 0. Whole
// units (quarters a multiple of 4) sum neighbouring counts over every whole
// window the run holds; shorter ones split the first `windows` unit windows
// by their arrival times.
std::vector<std::int32_t> CountsOfLength(std::uint32_t seed, std::span<const std::int32_t> counts,
                                         std::int32_t quarters, std::int32_t windows);

// Counts against a Poisson law of known mean (or, estimated, a mean taken
// from the data: one degree of freedom fewer), over the classes of the run's
// own fit (PoissonFitCounts). Not computable when a count lies above the
// tally's 60000, the mean is outside (0, 60000], or fewer than 3 classes or
// one degree of freedom remain.
struct CountFit {
    bool Computable = false;
    Extended ChiSquare = 0;
    std::int32_t Ddl = 0;
    Extended P = 0;
    std::vector<FitClassCount> Classes;
};
CountFit FitCounts(std::span<const std::int32_t> counts, Extended mean, bool estimated);

// The gaps between consecutive arrivals of the first windows against the
// exponential law of the rate: classes of equal expected count bounded by
// the law's quantiles -ln(1 - j/m)/rate (binary128, the core's own log,
// rounded to double), the last open. The chi-square is summed in double.
inline constexpr std::int32_t kGapClasses = 20;
struct GapClass {
    double From = 0;
    double To = 0;  // +infinity for the last class
    std::int64_t Observed = 0;
    double Expected = 0;
    double Contribution = 0;
};
struct GapFit {
    std::int64_t Gaps = 0;  // arrivals - 1
    double MeanGap = 0;     // (last - first) / Gaps; 0 without a gap
    bool Computable = false;
    Extended ChiSquare = 0;
    std::int32_t Ddl = 0;
    Extended P = 0;
    std::vector<GapClass> Classes;  // empty when not computable
};
// kGapClasses classes from 100 gaps on, one per 5 gaps below; not computable
// under 3 classes, for a rate that is not positive and finite.
GapFit FitGaps(std::uint32_t seed, std::span<const std::int32_t> counts, std::int32_t windows,
               Extended rate, bool estimated);

// The coloured and the other arrivals of each of the first windows.
struct ThinnedCounts {
    std::vector<std::int32_t> Coloured;
    std::vector<std::int32_t> Rest;
};
ThinnedCounts ThinCounts(std::uint32_t seed, std::span<const std::int32_t> counts,
                         std::int32_t windows, double p);

}  // namespace velmarine
