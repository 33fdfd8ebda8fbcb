// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/radio_group.h"

#include <algorithm>

#include <QStyle>
#include <QStyleOptionGroupBox>

namespace velmarine {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns,
                       QWidget* parent)
    : QGroupBox(caption, parent), columns_(std::max(1, columns)) {
    for (const QString& text : items) items_.append(new QRadioButton(text, this));
    placeItems();
}

int RadioGroup::itemIndex() const {
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i]->isChecked()) return i;
    return -1;
}

void RadioGroup::setItemIndex(int index) {
    if (index >= 0 && index < items_.size()) items_[index]->setChecked(true);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    placeItems();
}

void RadioGroup::placeItems() {
    // Items share the band under the caption, in equal cells row by row. The
    // band runs down to the group's lower edge, over the frame's inner margin,
    // so that a small group still draws its indicators whole.
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect caption =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    const int rows = (static_cast<int>(items_.size()) + columns_ - 1) / columns_;
    if (rows == 0) return;
    const QRect band(6, caption.bottom() + 1, width() - 8, height() - caption.bottom() - 1);
    const int cellWidth = band.width() / columns_;
    const int cellHeight = band.height() / rows;
    for (int i = 0; i < items_.size(); ++i)
        items_[i]->setGeometry(band.left() + (i % columns_) * cellWidth,
                               band.top() + (i / columns_) * cellHeight, cellWidth, cellHeight);
}

}  // namespace velmarine
