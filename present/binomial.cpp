// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/binomial.h"

#include "core/binomial_limit.h"
#include "present/catalogue.h"
#include "present/chart_layout.h"
#include "present/plot_window.h"

namespace velmarine::present {
namespace {

// The line's figures are read to four significant digits, as the calculator's.
constexpr int kLineDigits = 4;
constexpr int kCountDigits = 6;

}  // namespace

IntRange BinomialRange(std::int32_t lambda) { return {lambda, kBinomialLast}; }

std::optional<std::int32_t> ReadBinomialN(std::string_view text, std::int32_t lambda) {
    if (TrimSpaces(text).empty()) return std::nullopt;
    return ClampInput(ParseWholeNumber(text), BinomialRange(lambda));
}

bool BinomialTextAcceptable(std::string_view text) {
    return SpinTextAcceptable(text, {1, kBinomialLast});
}

BinomialFigures BinomialOf(std::int32_t lambda, std::int32_t n) {
    BinomialFigures f;
    f.lambda = lambda;
    f.n = n;
    f.p = static_cast<Extended>(lambda) / static_cast<Extended>(n);
    f.distance = BinomialPoissonDistance(n, lambda);
    f.bound = BarbourHallBound(n, lambda);
    return f;
}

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
    // Loaded data has no requested mean for the binomial to tend to.
    if (!n || s.N <= 0 || IsLoaded(s) || s.Lambda < kLambdaRange.minimum ||
        s.Lambda > kLambdaRange.maximum)
        return std::nullopt;
    BinomialOverlay o;
    o.figures = BinomialOf(s.Lambda, ClampInput(n, BinomialRange(s.Lambda)));
    o.line = BinomialLine(o.figures, style);
    if (const std::optional<ValueSpan> window = PlotWindowOf(s)) {
        o.points.reserve(static_cast<std::size_t>(window->high - window->low + 1));
        for (std::int32_t k = window->low; k <= window->high; ++k)
            o.points.push_back(
                {double(k), static_cast<double>(s.N * BinomialPmf(k, o.figures.n, s.Lambda))});
    }
    o.top = TallyFrame(ExtentOf({&o.points})).value.high;
    return o;
}

std::optional<BinomialOverlay> BinomialOverlayOf(const RunData& run, std::string_view text,
                                                 const NumberStyle& style) {
    if (TrimSpaces(text).empty()) return std::nullopt;
    return BinomialOverlayOf(run, ParseWholeNumber(text).value_or(0), style);
}

std::string BinomialCountText(double count, const NumberStyle& style) {
    return FormatSignificant(count, kCountDigits, style);
}

}  // namespace velmarine::present
