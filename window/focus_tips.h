// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tips for the keyboard: a control's tip shows under it when Tab, Shift+Tab
// or a shortcut brings the focus to it, not on hover only, and goes when the
// focus leaves.

#include <QList>
#include <QWidget>

namespace velmarine {

// Gives each of the controls on form its tip on keyboard focus.
void ShowTipsOnKeyboardFocus(QWidget& form, const QList<QWidget*>& controls);

}  // namespace velmarine
