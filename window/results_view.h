// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fourteen result boxes, Edit1..Edit14, which a run fills: each at its
// designed place with its accessible name, its tip and its initial text.

#include <string>

#include <QWidget>

#include "present/names.h"
#include "window/form_controls.h"

namespace velmarine {

class ResultsView {
public:
    // Makes the boxes on form, in the form table's order.
    explicit ResultsView(QWidget& form);

    ResultBox* box(present::Box box) const { return boxes_[box]; }
    // Shows a figure in its box, from its first character.
    void show(present::Box box, const std::string& text) const;

private:
    present::PerBox<ResultBox*> boxes_{};
};

}  // namespace velmarine
