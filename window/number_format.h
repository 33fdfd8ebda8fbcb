// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the window writes numbers: the presentation layer's texts in the
// marks of a Qt locale.

#include <QLocale>

#include "present/number_text.h"

namespace velmarine {

// The marks the locale writes in a real number: its decimal separator,
// exponent mark and signs. Digits stay 0..9 in every locale.
present::NumberStyle NumberStyleOf(const QLocale& locale = QLocale());

}  // namespace velmarine
