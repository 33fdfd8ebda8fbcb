// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The probability calculator on the tally chart: a range of values with the
// probability the law gives it and the share of the run that fell in it, and
// a quantile of the law with the share of the run at or below it. The law is
// the Poisson law of the run's requested mean lambda.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/extended.h"
#include "core/run_data.h"
#include "present/inputs.h"
#include "present/number_text.h"
#include "present/plot_window.h"

namespace velmarine::present {

// The values the bounds' boxes hold: every value a run or loaded data can
// have. A typed bound stays as typed whatever run is shown.
inline constexpr IntRange kBoundValues{0, kValueLast};

// The stored run's plot window, cut to the tables, which a drag chooses in
// and the shading covers at most. Nothing when no run is stored or its
// window is empty.
std::optional<ValueSpan> BoundsSpan(const RunData& run);

// The range a drag across the chart selects, from key a to key b in either
// direction: the whole values nearest each end, in order, brought into
// span. Nothing when a key is not finite.
std::optional<ValueSpan> DraggedRange(double a, double b, ValueSpan span);

struct RangeFigures {
    std::int32_t first = 0;  // first <= last
    std::int32_t last = 0;
    Extended law = 0;        // P(first <= X <= last) for the law of mean lambda
    std::int64_t count = 0;  // values of the run in first..last
    std::int32_t n = 0;      // values of the run
    Extended share = 0;      // count / n, 0 when n is 0
    // The run's plot window (BoundsSpan), and the part of first..last inside
    // it, which the chart shades: nothing when the range lies wholly outside.
    std::optional<ValueSpan> window;
    std::optional<ValueSpan> shaded;
};

// The figures of the range from..to (either order) for the stored run, as
// typed: a bound outside the plot window is neither moved nor dropped, the
// law and the count still cover the whole range.
RangeFigures RangeOf(const RunData& run, std::int32_t from, std::int32_t to);

// "P(42 ≤ X ≤ 56) : loi 0,7165 (attendu 716,5) ; tirage 0,712 (712 / 1000)":
// the law to four significant digits, the count it expects (law × N) to four
// as well, the share to four, then the count and N. A
// range of one value reads "P(X = 49) : …". A range reaching outside the plot
// window says so after the figures, with the window: "… ; en partie hors du
// tracé (0 à 5)", or "… ; hors du tracé (0 à 5)" when no value of it is plotted.
std::string RangeLine(const RangeFigures& figures, const NumberStyle& style);

// A probability q as typed: a real number strictly between 0 and 1, with a
// decimal point or a decimal comma (either, whatever the style), an optional
// exponent ("1e-6"), white space around it ignored. Nothing for any other
// text: empty, letters, 0, 1, out of range, "nan", "inf".
std::optional<double> ParseProbability(std::string_view text);

struct QuantileFigures {
    double q = 0;
    std::int32_t k = 0;      // smallest k with P(X <= k) >= q
    Extended law = 0;        // P(X <= k)
    std::int64_t count = 0;  // values of the run at or below k
    std::int32_t n = 0;
    Extended share = 0;  // count / n, 0 when n is 0
};

// The quantile q (in (0, 1)) of the law of the stored run's lambda.
QuantileFigures QuantileOf(const RunData& run, double q);

// "quantile 0,95 : k = 61 ; P(X ≤ 61) : loi 0,9591 ; tirage 0,957".
std::string QuantileLine(const QuantileFigures& figures, const NumberStyle& style);

// The line for the quantile box's text: empty for an empty (or blank) text,
// kQuantileRefusal's text for one that ParseProbability refuses, else the
// line above.
std::string QuantileLine(const RunData& run, std::string_view text, const NumberStyle& style);

// The value k that line names, which Chart2 marks: nothing for a text that
// is not a probability.
std::optional<std::int32_t> QuantileMark(const RunData& run, std::string_view text);

// What the quantile line says of a text that is not a probability, with the
// style's decimal mark in its example.
std::string QuantileRefusal(const NumberStyle& style);

}  // namespace velmarine::present
