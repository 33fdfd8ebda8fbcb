// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/number_format.h"

namespace velmarine {

// Each mark may be more than one character, and QString::toStdString gives it as UTF-8 bytes.
present::NumberStyle NumberStyleOf(const QLocale& locale) {
    return present::NumberStyle{
        locale.decimalPoint().toStdString(), locale.exponential().toStdString(),
        locale.negativeSign().toStdString(), locale.positiveSign().toStdString()};
}

}  // namespace velmarine
