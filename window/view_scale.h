// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one view scale of the program (Ctrl++, Ctrl+−, Ctrl+0): the form
// scales its own designed font and places, and everything else the program
// shows, its other windows, their dialogs, every menu and every tip, takes
// its texts at the same scale from the application's font.

#include <QSize>
#include <QWidget>

namespace velmarine {

// Sets the application's fonts, the default one and those the desktop gives
// particular kinds of widget (menus, tips, message boxes...), to the sizes
// they had at the start times scale, never smaller than the form's font at
// that scale, and resizes every window sized with SizeForViewScale to its
// designed size at that scale. Every widget whose font is not its own
// follows at once, open windows and menus included; a scale of 1 gives the
// desktop's fonts back. A scale that is not above 0 changes nothing.
void ApplyViewScale(double scale);

// The scale the last ApplyViewScale set, 1 at the start.
double AppliedViewScale();

// The property of a window that SizeForViewScale sized: its designed size.
inline constexpr const char* kDesignedSizeProperty = "velmarineDesignedSize";

// Sizes a window to designed times the view scale, within its screen's
// free room, now and whenever the scale changes (unless it is maximized).
void SizeForViewScale(QWidget& window, QSize designed);

}  // namespace velmarine
