// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A label whose text ends before the next control on its row. The form was
// laid out for one narrow font; with a wider one a label's last letters
// would run under the box to its right. Such a label draws its text
// condensed horizontally, just enough to end a pixel short of that control.

#include <QLabel>
#include <QString>

namespace velmarine {

class FittedLabel : public QLabel {
    Q_OBJECT

public:
    FittedLabel(const QString& text, QWidget* parent);

    // The width the text may take from the label's left edge, up to one pixel
    // before the nearest sibling to the right whose box crosses the text's
    // line; -1 when there is none.
    int room() const { return room_; }
    // The horizontal scale the text is drawn at: 1 when it fits its room.
    qreal condensing() const { return condensing_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Finds the room among the siblings, visible or not (a button shown
    // after a run needs its place too), and the condensing for the font.
    void refit();
    int findRoom() const;

    int room_ = -1;
    qreal condensing_ = 1;
};

}  // namespace velmarine
