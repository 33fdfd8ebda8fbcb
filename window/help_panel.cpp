// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/help_panel.h"

#include <string>
#include <vector>

#include "present/help.h"
#include "window/design_look.h"

namespace velmarine {
namespace {

// Escapes the text so it shows as written, and turns each newline into a break, since HTML would
// fold it into a space.
QString Html(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped().replace(QLatin1Char('\n'),
                                                                QLatin1String("<br>"));
}

// A heading, then a definition list with the term in bold above its text; with no items the list
// is empty.
QString Section(const std::string& heading, const std::vector<present::help::HelpItem>& items) {
    QString html = QStringLiteral("<h3>%1</h3><dl>").arg(Html(heading));
    for (const present::help::HelpItem& item : items)
        html +=
            QStringLiteral("<dt><b>%1</b></dt><dd>%2</dd>").arg(Html(item.term), Html(item.text));
    return html + QStringLiteral("</dl>");
}

}  // namespace

HelpPanel::HelpPanel(QWidget* parent)
    : ViewPanel(present::views::ViewId::Help, parent, QSize(460, 560)) {
    const present::help::HelpTexts help = present::help::Help();
    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("HelpText"));
    text_->setAccessibleName(QString::fromStdString(help.caption));
    text_->setHtml(Section(help.boxesHeading, help.boxes) +
                   Section(help.glossaryHeading, help.glossary));
    // The hat of "λ̂" on its letter: a family that sets it there, the size
    // still the window's, which follows the view scale.
    QFont family;
    // Runs after setHtml, since FontForText is given the text already shown; only the families are
    // copied, so the size stays the panel's.
    family.setFamilies(FontForText(text_->font(), text_->toPlainText()).families());
    text_->setFont(family);
    content()->addWidget(text_);
    // Focus given to the panel goes to the text, so the keyboard scrolls it at once.
    setFocusProxy(text_);
}

}  // namespace velmarine
