// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/results_view.h"

#include <QString>

#include "present/catalogue.h"
#include "present/form.h"
#include "window/form_description.h"
#include "window/ui_text.h"

namespace velmarine {

// Each entry of form::kBoxes yields one ResultBox parented to form, and boxes_ keeps its pointer
// under the entry's Box so that box() and show() reach it later.
ResultsView::ResultsView(QWidget& form) {
    for (const form::BoxPlace& b : form::kBoxes) {
        auto* box = new ResultBox(&form);
        box->setObjectName(QString::fromStdString(present::ObjectName(b.box)));
        box->setGeometry(b.left, b.top, b.width, form::kBoxHeight);
        box->setAccessibleName(QString::fromStdString(present::form::AccessibleName(b.box)));
        box->setDescription(UiText(b.tip));
        boxes_[b.box] = box;
        // The initial text is translated, then goes through show() like any later figure.
        show(b.box, present::Translated(b.initialText));
    }
}

void ResultsView::show(present::Box box, const std::string& text) const {
    boxes_[box]->showFigure(QString::fromStdString(text));
}

}  // namespace velmarine
