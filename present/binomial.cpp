// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/binomial.h"

#include <algorithm>
#include <cmath>

#include "core/binomial_limit.h"
#include "present/catalogue.h"
#include "present/chart_layout.h"
#include "present/plot_window.h"

namespace velmarine::present {
namespace {

// The line's figures are read to four significant digits, as the calculator's.
constexpr int kLineDigits = 4;
// Counts are shown to six significant digits by BinomialCountText.
constexpr int kCountDigits = 6;

}  // namespace

// The mean the binomial is fitted to. It is empty when there are no values. A loaded mean must lie
// in 0..60000, and the negated test also turns away NaN. A run's lambda must lie within
// kLambdaRange.
std::optional<Extended> BinomialMeanOf(const RunSummary& s) {
    if (s.N <= 0) return std::nullopt;
    if (IsLoaded(s)) {
        if (!(s.Mean >= 0) || s.Mean > kValueLast) return std::nullopt;
        return s.Mean;
    }
    if (s.Lambda < kLambdaRange.minimum || s.Lambda > kLambdaRange.maximum) return std::nullopt;
    return static_cast<Extended>(s.Lambda);
}

// The mean is clamped to 1..kBinomialLast and rounded up, so p = mean / n never exceeds 1. For
// example, mean 12.3 gives trials 13..kBinomialLast, and mean 0 gives 1..kBinomialLast.
IntRange BinomialRange(Extended mean) {
    const Extended first = std::ceil(std::clamp<Extended>(mean, 1, kBinomialLast));
    return {static_cast<std::int32_t>(first), kBinomialLast};
}

// Blank text means no trial count. Any other text is parsed and passed through ClampInput with the
// range for this mean.
std::optional<std::int32_t> ReadBinomialN(std::string_view text, Extended mean) {
    if (TrimSpaces(text).empty()) return std::nullopt;
    return ClampInput(ParseWholeNumber(text), BinomialRange(mean));
}

std::optional<std::int32_t> ReadBinomialN(std::string_view text, const RunSummary& s) {
    const std::optional<Extended> mean = BinomialMeanOf(s);
    if (!mean) return std::nullopt;
    return ReadBinomialN(text, *mean);
}

bool BinomialTextAcceptable(std::string_view text) {
    return SpinTextAcceptable(text, {1, kBinomialLast});
}

BinomialFigures BinomialOf(Extended lambda, std::int32_t n) {
    BinomialFigures f;
    f.lambda = lambda;
    f.n = n;
    f.p = lambda / static_cast<Extended>(n);
    f.distance = BinomialPoissonDistance(n, lambda);
    f.bound = BarbourHallBound(n, lambda);
    return f;
}

// The trial count is shown whole, and p, the distance and its bound are shown to kLineDigits
// significant digits.
std::string BinomialLine(const BinomialFigures& f, const NumberStyle& style) {
    return Filled(Translated("B({n} ; {p}) : écart total {distance} (borne {bound})"),
                  {{"n", FormatInteger(f.n)},
                   {"p", FormatSignificant(f.p, kLineDigits, style)},
                   {"distance", FormatSignificant(f.distance, kLineDigits, style)},
                   {"bound", FormatSignificant(f.bound, kLineDigits, style)}});
}

std::optional<BinomialOverlay> BinomialOverlayOf(const RunData& run, std::optional<std::int64_t> n,
                                                 const NumberStyle& style) {
    const RunSummary& s = run.Summary;
    const std::optional<Extended> mean = BinomialMeanOf(s);
    // With no trial count or no usable mean there is nothing to overlay.
    if (!n || !mean) return std::nullopt;
    BinomialOverlay o;
    const std::int32_t trials = ClampInput(n, BinomialRange(*mean));
    // BinomialMeanOf already rules out negatives, so this branch catches a mean of exactly 0. Only
    // the trial count and the no-mean line are set, with no points.
    if (!(*mean > 0)) {
        // All the data is 0: no law of rare events to show.
        o.figures.n = trials;
        o.line = Translated(kBinomialNoMean);
        return o;
    }
    o.figures = BinomialOf(*mean, trials);
    o.line = BinomialLine(o.figures, style);
    // Points are expected counts, N times the binomial probability, over the plot window only. An
    // empty window adds none.
    if (const std::optional<ValueSpan> window = PlotWindowOf(s)) {
        o.points.reserve(static_cast<std::size_t>(window->high - window->low + 1));
        for (std::int32_t k = window->low; k <= window->high; ++k)
            o.points.push_back(
                {double(k), static_cast<double>(s.N * BinomialPmf(k, o.figures.n, *mean))});
    }
    // The top is taken from the frame of the points, even when there are none.
    o.top = TallyFrame(ExtentOf({&o.points})).value.high;
    return o;
}

std::optional<BinomialOverlay> BinomialOverlayOf(const RunData& run, std::string_view text,
                                                 const NumberStyle& style) {
    if (TrimSpaces(text).empty()) return std::nullopt;
    // Text that does not parse is passed on as 0 trials, which the range clamp then handles.
    return BinomialOverlayOf(run, ParseWholeNumber(text).value_or(0), style);
}

std::string BinomialCountText(double count, const NumberStyle& style) {
    return FormatSignificant(count, kCountDigits, style);
}

}  // namespace velmarine::present
