// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/radio_group.h"

#include <algorithm>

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
    // Items fill the space under the caption row by row, in equal cells.
    const QRect area = contentsRect().adjusted(6, 0, -2, 0);
    const int rows = (static_cast<int>(items_.size()) + columns_ - 1) / columns_;
    if (rows == 0) return;
    const int width = area.width() / columns_;
    const int height = area.height() / rows;
    for (int i = 0; i < items_.size(); ++i)
        items_[i]->setGeometry(area.left() + (i % columns_) * width,
                               area.top() + (i / columns_) * height, width, height);
}

}  // namespace velmarine
