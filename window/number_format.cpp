// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/number_format.h"

namespace velmarine {

present::NumberStyle NumberStyleOf(const QLocale& locale) {
    return present::NumberStyle{
        locale.decimalPoint().toStdString(), locale.exponential().toStdString(),
        locale.negativeSign().toStdString(), locale.positiveSign().toStdString()};
}

QString FormatReal(Extended value, const QLocale& locale) {
    return QString::fromStdString(present::FormatReal(value, NumberStyleOf(locale)));
}

QString FormatSignificant(Extended value, int digits, const QLocale& locale) {
    return QString::fromStdString(present::FormatSignificant(value, digits, NumberStyleOf(locale)));
}

QString FormatInteger(std::int32_t value) {
    return QString::fromStdString(present::FormatInteger(value));
}

QString FormatWidth(std::int32_t span, std::int32_t scale, const QLocale& locale) {
    return QString::fromStdString(present::FormatWidth(span, scale, NumberStyleOf(locale)));
}

QString FitLine(const PoissonFit& fit, const QLocale& locale) {
    return QString::fromStdString(present::FitLine(fit, NumberStyleOf(locale)));
}

}  // namespace velmarine
