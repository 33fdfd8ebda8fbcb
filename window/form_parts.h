// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The form's controls made from the form table's entries, each named and at
// its designed place: a label, a button, a spin box.

#include <QPushButton>
#include <QWidget>

#include "window/fitted_label.h"
#include "window/form_controls.h"
#include "window/form_description.h"

namespace velmarine::form {

// A label sized to its text, condensed if the text would run under the
// control to its right.
FittedLabel* MakeLabel(QWidget* parent, const LabelPlace& label);
// A button with its caption, hidden when the table says it starts so.
QPushButton* MakeButton(QWidget* parent, const ButtonPlace& button);
// A spin box over its range at its initial value, named for a screen reader
// by its label, with its tip.
SpinEdit* MakeSpin(QWidget* parent, const SpinPlace& spin);

}  // namespace velmarine::form
