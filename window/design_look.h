// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's designed look, applied whatever the desktop's colour theme:
// a white window with black text, white result boxes and light grey buttons.

#include <QFont>
#include <QPalette>
#include <QString>

namespace velmarine {

// Every colour role in every colour group, so that nothing of a dark system
// palette shows through. Text and its background meet at least 4.5:1.
QPalette DesignPalette();

// "MS Sans Serif" at 8 points, or the nearest narrow sans font installed.
QFont WindowFont();

// The font to draw text in: font itself, unless text holds a combining mark
// (the hat of "λ̂") that font would set beside its letter instead of on it;
// then font at its size in the first of its own families, or of a few
// common sans fonts, that sets the mark on the letter. Font alone when none
// of them does.
QFont FontForText(const QFont& font, const QString& text);

}  // namespace velmarine
