// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the program writes numbers, for a chosen decimal separator. The texts
// are those of QLocale::toString(x, 'g', digits) with the group separator
// left out, byte for byte, for the locale whose marks the style carries.

#include <cstdint>
#include <string>

#include "core/exact_figures.h"
#include "core/extended.h"
#include "core/poisson_fit.h"

namespace velmarine::present {

// The marks a locale writes in a real number, as UTF-8 text. Digits are
// always 0..9.
struct NumberStyle {
    std::string decimal = ".";   // decimal separator
    std::string exponent = "e";  // exponent mark of scientific notation
    std::string minus = "-";     // sign of a negative number or exponent
    std::string plus = "+";      // sign of a positive exponent
};

// The style of the C locale: "1.5", "1e-05".
NumberStyle CStyle();
// The style of a French locale: "1,5", "1E-05".
NumberStyle FrenchStyle();
// The style for a decimal separator alone: ',' gives FrenchStyle(), anything
// else CStyle().
NumberStyle StyleForSeparator(char decimal);

// General real format: at most 15 significant digits, no trailing zeros, no
// group separator (60000, not 60,000), scientific notation only for
// magnitudes below 1e-4 or from 1e15 on. An integral value shows without a
// decimal part (37, not 37.0).
std::string FormatReal(Extended value, const NumberStyle& style);

// A figure already rounded to 15 significant digits, in the general real
// format: the same text as FormatReal of its exact value.
std::string FormatShown(const Decimal15& value, const NumberStyle& style);

// At most digits significant digits (1..15), no trailing zeros, no group
// separator, and no exponent up to 10^15: 1230, not 1.23e+03; 999.7 at three
// digits is 1000.
std::string FormatSignificant(Extended value, int digits, const NumberStyle& style);

// Integer figures: plain decimal, the same in every style.
std::string FormatInteger(std::int64_t value);

// The width text, for instance "37 / 56".
std::string FormatWidth(std::int32_t span, std::int32_t scale, const NumberStyle& style);

// A duration in whole milliseconds as seconds, for instance "0.012".
std::string FormatMilliseconds(std::uint32_t milliseconds, const NumberStyle& style);

// The goodness-of-fit line, three significant digits, for instance
// "Poisson : χ² = 41,7 ; ddl = 44 ; p = 0,57", or "Poisson : χ² non calculable".
std::string FitLine(const PoissonFit& fit, const NumberStyle& style);

}  // namespace velmarine::present
