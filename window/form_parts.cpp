// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/form_parts.h"

#include <string_view>

#include <QAbstractSpinBox>
#include <QString>

#include "present/form.h"
#include "window/ui_text.h"

namespace velmarine::form {
namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

FittedLabel* MakeLabel(QWidget* parent, const LabelPlace& l) {
    auto* label = Named(new FittedLabel(UiText(l.text), parent), l.name);
    label->move(l.left, l.top);
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* parent, const ButtonPlace& b) {
    auto* button = Named(new QPushButton(UiText(b.caption), parent), b.place.name);
    button->setGeometry(RectOf(b.place));
    if (!b.initiallyVisible) button->setVisible(false);
    return button;
}

SpinEdit* MakeSpin(QWidget* parent, const SpinPlace& s) {
    auto* box = Named(new SpinEdit(parent), s.place.name);
    box->setGeometry(RectOf(s.place));
    box->setRange(s.minimum, s.maximum);
    box->setValue(s.initial);
    box->setAccessibleName(Text(present::form::LabelText(s.label)));
    box->setToolTip(UiText(s.tip));
    // A typed value outside the range is brought to the nearest bound, and
    // an empty box to the minimum, when the box loses the focus.
    box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    return box;
}

}  // namespace velmarine::form
