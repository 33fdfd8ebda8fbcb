// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A captioned group of mutually exclusive choices laid out in columns, read
// and set by the index of the chosen item.

#include <QGroupBox>
#include <QList>
#include <QRadioButton>
#include <QStringList>

namespace velmarine {

class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

    // The chosen item, -1 when none is.
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* item(int index) const { return items_.at(index); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeItems();

    QList<QRadioButton*> items_;
    int columns_;
};

}  // namespace velmarine
