// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/number_format.h"

#include <cmath>

namespace velmarine {

QString FormatReal(Extended value, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    // Fifteen significant digits are within what a double carries exactly.
    return plain.toString(static_cast<double>(value), 'g', 15);
}

QString FormatSignificant(Extended value, int digits, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    double x = static_cast<double>(value);
    if (std::isfinite(x) && x != 0) {
        // Round to the significant digits first, so that 999.7 becomes 1000.
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(x))) + 1 - digits);
        x = std::round(x / unit) * unit;
        if (std::fabs(x) >= std::pow(10.0, digits) && std::fabs(x) < 1e15)
            return plain.toString(x, 'f', 0);
    }
    return plain.toString(x, 'g', digits);
}

QString FormatInteger(std::int32_t value) { return QString::number(value); }

QString FormatWidth(std::int32_t span, std::int32_t scale, const QLocale& locale) {
    return FormatReal(span, locale) + QStringLiteral(" / ") + FormatReal(scale, locale);
}

QString FitLine(const PoissonFit& fit, const QLocale& locale) {
    if (!fit.Computable) return QStringLiteral("Poisson : χ² non calculable");
    return QStringLiteral("Poisson : χ² = %1 ; ddl = %2 ; p = %3")
        .arg(FormatSignificant(fit.ChiSquare, 3, locale), FormatInteger(fit.Ddl),
             FormatSignificant(fit.P, 3, locale));
}

}  // namespace velmarine
