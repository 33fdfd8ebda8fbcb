// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The binomial's limit on the tally chart: the box "B(n ; λ/n), n =", which
// overlays the counts N·P(Y = k) of Y ~ B(n, λ/n) for the stored run's
// requested λ (Series8), and the line with the two laws' total-variation
// distance and the Barbour–Hall bound (BinomialLine). For loaded data λ is
// the data's mean λ̂, a real: B(n, λ̂/n) against the law P(λ̂) that Chart2
// fits to the data.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/extended.h"
#include "core/run_data.h"
#include "present/catalogue.h"
#include "present/inputs.h"
#include "present/number_text.h"
#include "present/run.h"

namespace velmarine::present {

// The largest n the box takes.
inline constexpr std::int32_t kBinomialLast = 1000000000;

// The mean the binomial tends to for a stored run: the requested λ of a
// run, the mean λ̂ of loaded data (0 when every value is 0); nothing before
// any run.
std::optional<Extended> BinomialMeanOf(const RunSummary& s);

// The values n may take for a mean: the first whole number at or above it
// (1 at least) to kBinomialLast, so that p = mean / n stays at most 1.
IntRange BinomialRange(Extended mean);

// The n the box's text asks for at that mean: nothing for an empty or blank
// text (the overlay is off); else the spin boxes' rule,
// ClampInput(ParseWholeNumber(text), BinomialRange(mean)), so that a value
// below the mean is raised to its range.
std::optional<std::int32_t> ReadBinomialN(std::string_view text, Extended mean);
// The same at the stored run's BinomialMeanOf; nothing before any run.
std::optional<std::int32_t> ReadBinomialN(std::string_view text, const RunSummary& s);

// What the box lets through as it is typed: SpinTextAcceptable over 1..kBinomialLast.
bool BinomialTextAcceptable(std::string_view text);

struct BinomialFigures {
    Extended lambda = 0;  // the requested λ, or loaded data's λ̂
    std::int32_t n = 0;
    Extended p = 0;         // lambda / n
    Extended distance = 0;  // total variation between B(n, p) and P(lambda)
    Extended bound = 0;     // (1 − e^(−λ))·λ/n
};

// The figures for a mean above 0 and an n of its range.
BinomialFigures BinomialOf(Extended lambda, std::int32_t n);

// "B(100 ; 0,04) : écart total 0,01024 (borne 0,03927)": p, the distance and
// the bound to four significant digits.
std::string BinomialLine(const BinomialFigures& figures, const NumberStyle& style);

// What the overlay shows for the stored run.
struct BinomialOverlay {
    BinomialFigures figures;
    std::string line;
    // Series8: (k, N·P(Y = k)) over the run's plot window.
    Points points;
    // The top of Chart2's count axis that shows every point, as a tally
    // frame around them would put it.
    double top = 1;
};

// The overlay for the stored run and n (brought into BinomialRange of the
// run's BinomialMeanOf): nothing for no n or no stored run. Loaded data whose
// values are all 0 has λ̂ = 0, where no binomial tends to a Poisson law:
// no point, and the line says so (kBinomialNoMean).
std::optional<BinomialOverlay> BinomialOverlayOf(const RunData& run, std::optional<std::int64_t> n,
                                                 const NumberStyle& style);
// The same for the box's text (ReadBinomialN).
std::optional<BinomialOverlay> BinomialOverlayOf(const RunData& run, std::string_view text,
                                                 const NumberStyle& style);

// The line for loaded data whose mean is 0.
inline constexpr const char* kBinomialNoMean =
    ToTranslate("λ̂ = 0 : toutes les valeurs valent 0, et B(n ; 0) comme P(0) ne donnent que 0");

// A count of the overlay as the copied data and the tips write it: six
// significant digits, which every platform's long double computes alike.
std::string BinomialCountText(double count, const NumberStyle& style);

}  // namespace velmarine::present
