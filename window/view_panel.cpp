// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/view_panel.h"

#include <QScreen>

#include "window/ui_text.h"
#include "window/view_scale.h"

namespace velmarine {

// The label is owned by parent, wraps long text, and can take focus so the keyboard can select its
// text.
QLabel* ViewTextLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
    return label;
}

void ShowViewLine(QLabel& label, const std::string& text) {
    label.setText(QString::fromStdString(text));
    // The accessible name is set from the text just set, so both always match.
    label.setAccessibleName(label.text());
    label.setVisible(!text.empty());
}

ViewPanel::ViewPanel(present::views::ViewId id, QWidget* parent, QSize designed)
    : QDialog(parent), view_(present::views::ViewOf(id)) {
    setObjectName(QLatin1String(view_.name));
    setWindowTitle(UiText(view_.title));
    setAccessibleName(UiText(view_.title));
    auto* layout = new QVBoxLayout(this);
    content_ = new QVBoxLayout;
    // The content layout has stretch 1, so it takes any extra height above the button row.
    layout->addLayout(content_, 1);
    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    // A view with no close text gets a close button with an empty caption.
    close_ = new QPushButton(view_.close ? UiText(view_.close) : QString(), this);
    if (view_.closeName) close_->setObjectName(QLatin1String(view_.closeName));
    if (view_.closeTip) close_->setToolTip(UiText(view_.closeTip));
    // Not auto-default, so Enter inside the view does not press close.
    close_->setAutoDefault(false);
    // reject hides the dialog, which is what Escape does too.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    buttons_->addWidget(close_);
    layout->addLayout(buttons_);
    SizeForViewScale(*this, designed);
}

void ViewPanel::addButton(QPushButton* button) {
    button->setAutoDefault(false);
    // The row holds a stretch and then the close button, so inserting at count() - 2 puts each new
    // button just before the stretch; the first goes to index 0, the second to index 1, so added
    // buttons line up on the left in call order.
    buttons_->insertWidget(buttons_->count() - 2, button);
}

void ViewPanel::bringForward() {
    // The first time, right of the form when the screen holds it there.
    if (!placed_ && parentWidget()) {
        placed_ = true;
        const QRect form = parentWidget()->window()->frameGeometry();
        const QScreen* screen = parentWidget()->screen();
        // The move happens only if the panel's width fits between the form's right edge and the
        // screen's available right edge.
        if (screen && form.right() + width() < screen->availableGeometry().right())
            move(form.right() + 1, form.top());
    }
    show();
    raise();
    activateWindow();
    // activateWindow alone may leave focus elsewhere, so the dialog asks for focus explicitly.
    setFocus(Qt::OtherFocusReason);
}

}  // namespace velmarine
