// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the result boxes write numbers: the presentation layer's texts in the
// marks of a Qt locale.

#include <cstdint>

#include <QLocale>
#include <QString>

#include "core/extended.h"
#include "core/poisson_fit.h"
#include "present/number_text.h"

namespace velmarine {

// The marks the locale writes in a real number: its decimal separator,
// exponent mark and signs. Digits stay 0..9 in every locale.
present::NumberStyle NumberStyleOf(const QLocale& locale = QLocale());

// General real format: at most 15 significant digits, no trailing zeros, the
// locale's decimal separator, no group separator (60000, not 60,000), and
// scientific notation only for very large or very small magnitudes. An
// integral value shows without a decimal part (37, not 37.0).
QString FormatReal(Extended value, const QLocale& locale = QLocale());

// A real with at most the given number of significant digits, to be read
// aloud: no trailing zeros, the locale's decimal separator, no group
// separator, and no exponent up to 10^15 (1230, not 1.23e+03).
QString FormatSignificant(Extended value, int digits, const QLocale& locale = QLocale());

// Integer figures: plain decimal, whatever the locale.
QString FormatInteger(std::int32_t value);

// The width text, for instance "37 / 56": both numbers in the real format.
QString FormatWidth(std::int32_t span, std::int32_t scale, const QLocale& locale = QLocale());

// The goodness-of-fit line under the tally chart's title, three significant
// digits, for instance "Poisson : χ² = 41,7 ; ddl = 44 ; p = 0,57", or
// "Poisson : χ² non calculable".
QString FitLine(const PoissonFit& fit, const QLocale& locale = QLocale());

}  // namespace velmarine
