// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's designed look, applied whatever the desktop's colour theme:
// a white window with black text, white result boxes and light grey buttons.

#include <QFont>
#include <QPalette>

namespace velmarine {

// Every colour role in every colour group, so that nothing of a dark system
// palette shows through. Text and its background meet at least 4.5:1.
QPalette DesignPalette();

// "MS Sans Serif" at 8 points, or the nearest narrow sans font installed.
QFont WindowFont();

}  // namespace velmarine
