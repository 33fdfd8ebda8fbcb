// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/number_format.h"

namespace velmarine {

QString FormatReal(Extended value, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    // Fifteen significant digits are within what a double carries exactly.
    return plain.toString(static_cast<double>(value), 'g', 15);
}

QString FormatInteger(std::int32_t value) { return QString::number(value); }

QString FormatWidth(std::int32_t span, std::int32_t scale, const QLocale& locale) {
    return FormatReal(span, locale) + QStringLiteral(" / ") + FormatReal(scale, locale);
}

}  // namespace velmarine
