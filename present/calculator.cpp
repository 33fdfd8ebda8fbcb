// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/calculator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "core/poisson_law.h"
#include "present/catalogue.h"
#include "present/inputs.h"

namespace velmarine::present {
namespace {

// Probabilities and shares are read to four significant digits.
constexpr int kDigits = 4;

Extended Share(std::int64_t count, std::int32_t n) {
    return n > 0 ? static_cast<Extended>(count) / static_cast<Extended>(n) : 0;
}

std::int32_t Nearest(double key, ValueSpan span) {
    return static_cast<std::int32_t>(
        std::clamp(std::floor(key + 0.5), double(span.low), double(span.high)));
}

}  // namespace

std::optional<ValueSpan> BoundsSpan(const RunData& run) {
    if (run.Summary.N <= 0) return std::nullopt;
    return PlotWindowOf(run.Summary);
}

std::optional<ValueSpan> DraggedRange(double a, double b, ValueSpan span) {
    if (!std::isfinite(a) || !std::isfinite(b)) return std::nullopt;
    if (a > b) std::swap(a, b);
    return ValueSpan{Nearest(a, span), Nearest(b, span)};
}

RangeFigures RangeOf(const RunData& run, std::int32_t from, std::int32_t to) {
    RangeFigures f;
    f.first = std::min(from, to);
    f.last = std::max(from, to);
    // The law's sums look one past the last value: keep that inside the
    // integers. The law gives the top value 0 to any precision the line shows.
    const std::int32_t top = std::numeric_limits<std::int32_t>::max() - 1;
    f.law = PoissonRangeProbability(std::min(f.first, top), std::min(f.last, top),
                                    LawMeanOf(run.Summary));
    f.count = TallyCount(run.Histogram, f.first, f.last);
    f.n = run.Summary.N;
    f.share = Share(f.count, f.n);
    f.window = BoundsSpan(run);
    if (f.window && f.first <= f.window->high && f.last >= f.window->low)
        f.shaded = ValueSpan{std::max(f.first, f.window->low), std::min(f.last, f.window->high)};
    return f;
}

namespace {

std::string FiguresLine(const RangeFigures& f, const NumberStyle& style) {
    const std::string first = FormatInteger(f.first);
    const std::string last = FormatInteger(f.last);
    const std::string law = FormatSignificant(f.law, kDigits, style);
    const std::string share = FormatSignificant(f.share, kDigits, style);
    const std::string count = FormatInteger(f.count);
    const std::string n = FormatInteger(f.n);
    // The count the law expects in the range, beside the count drawn.
    const std::string expected = FormatSignificant(f.law * f.n, kDigits, style);
    if (f.first == f.last)
        return Filled(
            Translated(
                "P(X = {k}) : loi {law} (attendu {expected}) ; tirage {share} ({count} / {n})"),
            {{"k", first},
             {"law", law},
             {"expected", expected},
             {"share", share},
             {"count", count},
             {"n", n}});
    return Filled(Translated("P({first} ≤ X ≤ {last}) : loi {law} (attendu {expected}) ; tirage "
                             "{share} ({count} / {n})"),
                  {{"first", first},
                   {"last", last},
                   {"law", law},
                   {"expected", expected},
                   {"share", share},
                   {"count", count},
                   {"n", n}});
}

}  // namespace

std::string RangeLine(const RangeFigures& f, const NumberStyle& style) {
    const std::string line = FiguresLine(f, style);
    if (!f.window || (f.shaded && *f.shaded == ValueSpan{f.first, f.last})) return line;
    // The plot window, from its first to its last value.
    const std::string low = FormatInteger(f.window->low);
    const std::string high = FormatInteger(f.window->high);
    const char* const pattern =
        f.shaded
            // TRANSLATORS: {line} is the range's line, "P(2 ≤ X ≤ 6) : loi …"; {low} and {high}
            // are the first and last value of the plot window.
            ? Translated("{line} ; en partie hors du tracé ({low} à {high})")
            // TRANSLATORS: as above, for a range without a value in the plot window.
            : Translated("{line} ; hors du tracé ({low} à {high})");
    return Filled(pattern, {{"line", line}, {"low", low}, {"high", high}});
}

std::optional<double> ParseProbability(std::string_view text) {
    text = TrimSpaces(text);
    // Only digits, one decimal mark and an exponent: from_chars alone would
    // also take "nan", "inf" and a leading sign's absence differently.
    std::string plain;
    for (const char c : text) {
        if (c == ',')
            plain += '.';
        else if ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+')
            plain += c;
        else
            return std::nullopt;
    }
    if (plain.empty() || plain.front() == '+') return std::nullopt;
    double q = 0;
    const char* end = plain.data() + plain.size();
#if defined(__EMSCRIPTEN__)
    // Its C++ library has no floating-point from_chars; its strtod reads
    // the C locale only, as the page never sets another.
    char* at = nullptr;
    q = std::strtod(plain.c_str(), &at);
    if (at != end) return std::nullopt;
#else
    const auto [at, error] = std::from_chars(plain.data(), end, q, std::chars_format::general);
    if (error != std::errc() || at != end) return std::nullopt;
#endif
    if (!(q > 0 && q < 1)) return std::nullopt;
    return q;
}

QuantileFigures QuantileOf(const RunData& run, double q) {
    QuantileFigures f;
    f.q = q;
    f.k = PoissonQuantile(q, LawMeanOf(run.Summary));
    f.law = PoissonCdf(f.k, LawMeanOf(run.Summary));
    f.count = TallyCount(run.Histogram, 0, f.k);
    f.n = run.Summary.N;
    f.share = Share(f.count, f.n);
    return f;
}

std::string QuantileLine(const QuantileFigures& f, const NumberStyle& style) {
    return Filled(Translated("quantile {q} : k = {k} ; P(X ≤ {k}) : loi {law} ; tirage {share}"),
                  {{"q", FormatReal(f.q, style)},
                   {"k", FormatInteger(f.k)},
                   {"law", FormatSignificant(f.law, kDigits, style)},
                   {"share", FormatSignificant(f.share, kDigits, style)}});
}

std::string QuantileRefusal(const NumberStyle& style) {
    return Filled(
        Translated(
            "quantile : q doit être un nombre strictement entre 0 et 1, par exemple {example}"),
        {{"example", "0" + style.decimal + "95"}});
}

std::optional<std::int32_t> QuantileMark(const RunData& run, std::string_view text) {
    const std::optional<double> q = ParseProbability(text);
    if (!q) return std::nullopt;
    return QuantileOf(run, *q).k;
}

std::string QuantileLine(const RunData& run, std::string_view text, const NumberStyle& style) {
    if (TrimSpaces(text).empty()) return {};
    const std::optional<double> q = ParseProbability(text);
    if (!q) return QuantileRefusal(style);
    return QuantileLine(QuantileOf(run, *q), style);
}

}  // namespace velmarine::present
