// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Aide": every box's tip under the box's name, and the glossary of the
// program's words (present/help.h), in a dialog beside the window. It takes
// the focus, and closes with its button or Escape.

#include <QTextBrowser>

#include "window/view_panel.h"

namespace velmarine {

class HelpPanel : public ViewPanel {
    Q_OBJECT

public:
    explicit HelpPanel(QWidget* parent);

    // The panel's text, as plain text: the headings, then each term and its text.
    QString plainText() const { return text_->toPlainText(); }

private:
    QTextBrowser* text_ = nullptr;
};

}  // namespace velmarine
