// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/process.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "core/quad.h"

namespace velmarine {
namespace {

// The counter's step for windows and indices; it is odd, so multiplying by it is a bijection on
// 64-bit words.
constexpr std::uint64_t kGamma = 0x9e3779b97f4a7c15;

// The seed fills the high 32 bits and the stream the low 32, so each (seed, stream) pair gives its
// own word before the first mix. The window goes through uint32 first, so a negative window wraps
// instead of sign-extending, and is then folded in as window·γ and mixed again.
std::uint64_t WindowKey(std::uint32_t seed, ProcessStream stream, std::int32_t window) {
    const std::uint64_t base = SplitMix64Mix((static_cast<std::uint64_t>(seed) << 32) |
                                             static_cast<std::uint32_t>(stream));
    return SplitMix64Mix(base ^
                         (static_cast<std::uint64_t>(static_cast<std::uint32_t>(window)) * kGamma));
}

// With index + 1, index 0 still adds γ, so the key alone is never what gets mixed.
std::uint64_t Bits(std::uint64_t key, std::uint64_t index) {
    return SplitMix64Mix(key + (index + 1) * kGamma);
}

// Any integer below 2^53 is an exact double, so u·2^-53 is an exact value in [0, 1).
constexpr double kTwoToMinus53 = 0x1p-53;

// window - 1 + u/2^53, below window: the double just under window when the
// sum rounds up to it.
double TimeIn(std::int32_t window, std::uint64_t u53) {
    const double start = window - 1;
    // The product is exact and only the sum rounds. For window 1 the sum is exact too; for a large
    // window the spacing of doubles near window - 1 is coarser than 2^-53, so a u close to 2^53
    // can round up to window.
    const double t = start + static_cast<double>(u53) * kTwoToMinus53;
    const double end = window;
    if (t < end) return t;
    // The bits of a positive double, less one: the next double down
    // (emscripten's libc++ has no std::bit_cast).
    std::uint64_t bits = 0;
    // For a positive double, the integer one below its bit pattern is the next double down. end is
    // positive for any window >= 1, the numbering every caller here uses.
    std::memcpy(&bits, &end, sizeof bits);
    --bits;
    double below = 0;
    std::memcpy(&below, &bits, sizeof below);
    return below;
}

}  // namespace

std::uint64_t SplitMix64Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
}

// Recomputes the window key on every call. The loops below compute WindowKey once per window and
// call Bits, which gives the same numbers.
std::uint64_t ProcessBits(std::uint32_t seed, ProcessStream stream, std::int32_t window,
                          std::uint64_t index) {
    return Bits(WindowKey(seed, stream, window), index);
}

void WindowArrivals(std::uint32_t seed, std::int32_t window, std::int32_t count,
                    std::vector<double>& times) {
    // Cleared first, so a count <= 0 leaves times empty.
    times.clear();
    if (count <= 0) return;
    const std::uint64_t key = WindowKey(seed, ProcessStream::Times, window);
    const auto k = static_cast<std::size_t>(count);
    // Sorted as integers, then made times: the rounding keeps their order.
    // Uniform values sort in linear time: placed by their top bits into at
    // least count buckets, then an insertion pass mends each bucket.
    thread_local std::vector<std::uint64_t> drawn, sorted;
    thread_local std::vector<std::uint32_t> start;
    drawn.resize(k);
    // The top 53 bits of each draw, the same integers TimeIn turns into times.
    for (std::size_t j = 0; j < k; ++j) drawn[j] = Bits(key, j) >> 11;
    // The smallest power of two at or above k buckets. For k = 5, bit_width(4) = 3 gives 8 buckets
    // and shift 50, so a value's bucket is its top 3 bits; k = 1 gives one bucket and shift 53.
    const int bits = static_cast<int>(std::bit_width(k - 1));
    const int shift = 53 - bits;
    // One slot per bucket plus one. Each value is counted at [bucket + 1], so after the prefix sum
    // start[b] is the first position of bucket b.
    start.assign((std::size_t{1} << bits) + 1, 0);
    for (const std::uint64_t u : drawn) ++start[(u >> shift) + 1];
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    sorted.resize(k);
    // The post-increment moves bucket b's fill position on by one with each value placed.
    for (const std::uint64_t u : drawn) sorted[start[u >> shift]++] = u;
    // The buckets are already in order, so insertion only moves a value past larger ones in its
    // own bucket: linear on average for uniform values.
    for (std::size_t j = 1; j < k; ++j) {
        const std::uint64_t u = sorted[j];
        std::size_t i = j;
        for (; i > 0 && sorted[i - 1] > u; --i) sorted[i] = sorted[i - 1];
        sorted[i] = u;
    }
    times.resize(k);
    // TimeIn never decreases as u grows, so sorted integers give sorted times; two values may
    // round to the same time.
    for (std::size_t j = 0; j < k; ++j) times[j] = TimeIn(window, sorted[j]);
}

void WindowArrivalsUnsorted(std::uint32_t seed, std::int32_t window, std::int32_t count,
                            std::vector<double>& times) {
    times.clear();
    if (count <= 0) return;
    const std::uint64_t key = WindowKey(seed, ProcessStream::Times, window);
    times.resize(static_cast<std::size_t>(count));
    // The j-th time here equals the j-th draw before the sort in WindowArrivals, so both hold the
    // same times.
    for (std::size_t j = 0; j < times.size(); ++j) times[j] = TimeIn(window, Bits(key, j) >> 11);
}

bool ArrivalColoured(std::uint32_t seed, std::int32_t window, std::int32_t rank, double p) {
    const std::uint64_t u53 =
        ProcessBits(seed, ProcessStream::Colours, window, static_cast<std::uint64_t>(rank)) >> 11;
    // Both sides exact: u53 < 2^53, and p·2^53 a power-of-two scaling.
    return static_cast<double>(u53) < p * 0x1p53;
}

std::vector<std::int32_t> UnitWindowCounts(const RunData& run) {
    const RunSummary& s = run.Summary;
    const std::int32_t n = std::clamp(s.N, 0, kValueLast);
    std::vector<std::int32_t> counts;
    counts.reserve(static_cast<std::size_t>(n));
    if (s.From != RunSummary::Source::Table) {
        // A listed run's values are read from index 1 to n of SampleList, in their order.
        counts.assign(run.SampleList.begin() + 1, run.SampleList.begin() + 1 + n);
        return counts;
    }
    // Expands the table in ascending value order, value k Histogram[k] times, stopping once n
    // counts are held.
    for (std::int32_t k = 0; k <= kValueLast && static_cast<std::int32_t>(counts.size()) < n; ++k)
        for (std::int32_t c = 0;
             c < run.Histogram[k] && static_cast<std::int32_t>(counts.size()) < n; ++c)
            counts.push_back(k);
    // Window 0 is used as the key of the shuffle's own stream.
    const std::uint64_t key = WindowKey(s.Seed, ProcessStream::Order, 0);
    // Fisher–Yates from the back: position j - 1 swaps with a pick in 0..j-1, and j itself is the
    // counter index.
    for (std::size_t j = counts.size(); j > 1; --j) {
        // A draw in 0..j-1 from the top 32 bits: j <= 60000.
        const std::uint64_t r = Bits(key, j) >> 32;
        // Multiply and shift instead of a modulo: r < 2^32, so (r·j) >> 32 lies in 0..j-1, and r·j
        // < 2^32·60000 fits in 64 bits.
        const std::size_t pick = static_cast<std::size_t>((r * j) >> 32);
        std::swap(counts[j - 1], counts[pick]);
    }
    return counts;
}

Extended ProcessRate(const RunSummary& summary) { return LawMeanOf(summary); }

std::int32_t WindowsWithin(std::span<const std::int32_t> counts, std::int64_t budget) {
    std::int64_t total = 0;
    std::int32_t windows = 0;
    for (const std::int32_t c : counts) {
        // The first window is always taken, even alone over budget. For counts {3, 4, 5} and
        // budget 7: 3, then 3 + 4 = 7 is not over, then 7 + 5 is, so 2 windows.
        if (windows > 0 && total + c > budget) break;
        total += c;
        ++windows;
    }
    return windows;
}

std::int64_t ArrivalsIn(std::span<const std::int32_t> counts, std::int32_t windows) {
    std::int64_t total = 0;
    // A negative windows gives 0, and one past the run is cut to counts.size().
    const auto last =
        std::min<std::size_t>(counts.size(), static_cast<std::size_t>(std::max(windows, 0)));
    for (std::size_t i = 0; i < last; ++i) total += counts[i];
    return total;
}

std::vector<std::int32_t> CountsOfLength(std::uint32_t seed, std::span<const std::int32_t> counts,
                                         std::int32_t quarters, std::int32_t windows) {
    std::vector<std::int32_t> out;
    if (quarters <= 0) return out;
    // Here windows plays no part. quarters 4, 8 or 20 sums groups of 1, 2 or 5 counts, and a last
    // partial group is dropped: 7 counts in groups of 2 give 3 sums.
    if (quarters % 4 == 0) {
        const std::size_t units = static_cast<std::size_t>(quarters / 4);
        for (std::size_t first = 0; first + units <= counts.size(); first += units) {
            std::int32_t sum = 0;
            for (std::size_t i = first; i < first + units; ++i) sum += counts[i];
            out.push_back(sum);
        }
        return out;
    }
    // Parts of a unit window: 4 / quarters of them (2 or 4), a power of two,
    // so that a time's offset in its window scales exactly.
    const std::int32_t parts = 4 / quarters;
    const std::int32_t last = std::min(windows, static_cast<std::int32_t>(counts.size()));
    out.assign(static_cast<std::size_t>(std::max(last, 0) * parts), 0);
    for (std::int32_t window = 1; window <= last; ++window) {
        // The same key and indices as WindowArrivals, so these are the same times unsorted; only
        // which part each falls in matters.
        const std::uint64_t key = WindowKey(seed, ProcessStream::Times, window);
        const double start = window - 1;
        const std::int32_t k = counts[static_cast<std::size_t>(window - 1)];
        for (std::int32_t j = 0; j < k; ++j) {
            // The offset of the time itself, exact (Sterbenz), so that a time
            // and its part always agree.
            const double offset = TimeIn(window, Bits(key, j) >> 11) - start;
            // offset < 1, so part < parts. With four parts, offset 0.6 gives 2.4 and part 2, the
            // quarter [0.5, 0.75).
            const auto part = static_cast<std::int32_t>(offset * parts);
            ++out[static_cast<std::size_t>((window - 1) * parts + part)];
        }
    }
    return out;
}

CountFit FitCounts(std::span<const std::int32_t> counts, Extended mean, bool estimated) {
    CountFit fit;
    // Capped because n is taken as an int32.
    if (counts.empty() ||
        counts.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return fit;
    // 260 KB: on the heap.
    const auto tally = std::make_unique<HistogramArray>();
    tally->fill(0);
    for (const std::int32_t c : counts) {
        // One count outside 0..kValueLast makes the whole fit not computable.
        if (c < 0 || c > kValueLast) return fit;
        ++(*tally)[static_cast<std::size_t>(c)];
    }
    const auto n = static_cast<std::int32_t>(counts.size());
    std::vector<FitClassCount> classes = PoissonFitCounts(*tally, n, mean);
    const std::int32_t ddl = static_cast<std::int32_t>(classes.size()) - (estimated ? 2 : 1);
    if (classes.size() < 3 || ddl < 1) return fit;
    Extended chi2 = 0;
    for (const FitClassCount& c : classes) chi2 += c.Contribution;
    // A non-finite sum of contributions leaves the fit not computable.
    if (!std::isfinite(chi2)) return fit;
    fit.Computable = true;
    fit.ChiSquare = chi2;
    fit.Ddl = ddl;
    fit.P = ChiSquareUpperTail(chi2, ddl);
    fit.Classes = std::move(classes);
    return fit;
}

GapFit FitGaps(std::uint32_t seed, std::span<const std::int32_t> counts, std::int32_t windows,
               Extended rate, bool estimated) {
    GapFit fit;
    const std::int64_t arrivals = ArrivalsIn(counts, windows);
    fit.Gaps = std::max<std::int64_t>(arrivals - 1, 0);
    const std::int64_t perClass = 5;
    // 100 gaps or more give kGapClasses classes; fewer give one per 5, so 37 gaps make 7 classes.
    const auto m = static_cast<std::int32_t>(
        fit.Gaps >= 100 ? kGapClasses : std::min<std::int64_t>(fit.Gaps / perClass, kGapClasses));
    const bool fitted = std::isfinite(rate) && rate > 0 && m >= 3 && m - (estimated ? 2 : 1) >= 1;

    // Bounds[j], j = 0..m: the law's quantiles of j/m.
    std::vector<double> bounds;
    if (fitted) {
        bounds.push_back(0);
        const Quad r = static_cast<Quad>(rate);
        for (std::int32_t j = 1; j < m; ++j)
            bounds.push_back(static_cast<double>(-QuadLog(1 - Quad(j) / m) / r));
        bounds.push_back(HUGE_VAL);
    }
    std::vector<std::int64_t> observed(static_cast<std::size_t>(std::max(m, 0)), 0);

    std::vector<double> times;
    bool haveFirst = false;
    double first = 0;
    // previous carries from one window to the next, so the gap across a window boundary is counted
    // too.
    double previous = 0;
    const std::int32_t last = std::min(windows, static_cast<std::int32_t>(counts.size()));
    for (std::int32_t window = 1; window <= last; ++window) {
        WindowArrivals(seed, window, counts[static_cast<std::size_t>(window - 1)], times);
        for (const double t : times) {
            if (!haveFirst) {
                haveFirst = true;
                first = t;
            } else if (fitted) {
                // The bounds at or below the gap, counted without a branch:
                // a search's mispredicted branches cost more than the 19
                // comparisons.
                const double gap = t - previous;
                std::size_t below = 0;
                // Counts the inner bounds 1..m-1 at or below the gap, giving a class index in
                // 0..m-1; a gap equal to a bound goes to the class above it.
                for (std::size_t b = 1; b + 1 < bounds.size(); ++b) below += gap >= bounds[b];
                ++observed[below];
            }
            previous = t;
        }
    }
    // The gaps add up to last minus first, so this is their mean.
    if (fit.Gaps > 0) fit.MeanGap = (previous - first) / static_cast<double>(fit.Gaps);
    if (!fitted) return fit;

    // The bounds are quantiles of j/m, so each class expects the same share of the gaps.
    const double expected = static_cast<double>(fit.Gaps) / m;
    double chi2 = 0;
    for (std::int32_t j = 0; j < m; ++j) {
        GapClass c;
        c.From = bounds[static_cast<std::size_t>(j)];
        c.To = bounds[static_cast<std::size_t>(j) + 1];
        c.Observed = observed[static_cast<std::size_t>(j)];
        c.Expected = expected;
        const double d = static_cast<double>(c.Observed) - expected;
        c.Contribution = d * d / expected;
        chi2 += c.Contribution;
        fit.Classes.push_back(c);
    }
    fit.Computable = true;
    fit.ChiSquare = chi2;
    fit.Ddl = m - (estimated ? 2 : 1);
    fit.P = ChiSquareUpperTail(fit.ChiSquare, fit.Ddl);
    return fit;
}

ThinnedCounts ThinCounts(std::uint32_t seed, std::span<const std::int32_t> counts,
                         std::int32_t windows, double p) {
    ThinnedCounts out;
    const std::int32_t last = std::min(windows, static_cast<std::int32_t>(counts.size()));
    for (std::int32_t window = 1; window <= last; ++window) {
        const std::int32_t k = counts[static_cast<std::size_t>(window - 1)];
        const std::uint64_t key = WindowKey(seed, ProcessStream::Colours, window);
        std::int32_t coloured = 0;
        for (std::int32_t r = 0; r < k; ++r)
            if (static_cast<double>(Bits(key, static_cast<std::uint64_t>(r)) >> 11) < p * 0x1p53)
                ++coloured;
        out.Coloured.push_back(coloured);
        out.Rest.push_back(k - coloured);
    }
    return out;
}

}  // namespace velmarine
