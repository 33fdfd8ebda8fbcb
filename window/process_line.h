// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The time line of the "Processus" view: the arrivals between two instants
// as ticks on a strip, the windows' borders and each window's count under
// it, painted from the layer's picture (present/process_picture.h) and
// nothing else. The wheel zooms about the pointer, a drag pans, a pinch
// zooms; the keyboard zooms with + and −, moves a cursor a window at a time
// with ← and →, a screen with Page Up and Page Down, to the ends with Home
// and End. The cursor's window is read out (WindowReadout, its first
// kReadoutTimesShown instants) as the line's accessible name.

#include <cstdint>

#include <QString>
#include <QWidget>

#include "present/process.h"
#include "present/process_picture.h"

namespace velmarine {

class ProcessLine : public QWidget {
    Q_OBJECT

public:
    explicit ProcessLine(QWidget* parent);

    // The process to draw, the colours at p. With reset the line opens on
    // the first windows and drops its cursor; else it keeps its range, cut
    // to the new process's rules. whole is the run's N while an animated run
    // draws it (the source then holds the windows drawn so far): the line
    // keeps room for the windows to come and follows the newest one while
    // it is on screen.
    void setSource(present::ProcessSource source, double p, bool reset, std::int32_t whole = 0);
    void setThin(double p);
    const present::ProcessSource& source() const { return source_; }

    // What it shows: [from, to) as the rules cut it.
    present::LineRange range() const { return present::ClampLineRange(source_, range_); }
    void setRange(present::LineRange range);
    // The instant at the pixel x of the widget, and back.
    double timeAt(double x) const;
    // The window (1..N) the keyboard's cursor reads, 0 when it has none.
    std::int32_t cursor() const { return cursor_; }
    // The cursor's words, empty without a cursor.
    QString readout() const { return readout_; }
    // The picture as it is drawn at the widget's width now.
    const present::LinePicture& picture();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The cursor moved, or what it reads changed.
    void readoutChanged(const QString& text);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The range the widget's width spans: range(), or while a run grows
    // from 0, the opening span that its windows fill from the left.
    present::LineRange displayRange() const;
    // The strip's height and the counts' row under it, from the font.
    int stripHeight() const;
    void zoom(double at, double factor);
    void moveCursor(std::int32_t window, std::int32_t step);
    // The picture is made again at the next paint.
    void changed();
    void showReadout();

    present::ProcessSource source_;
    double thin_ = 0.5;
    bool growing_ = false;
    present::LineRange range_;
    std::int32_t cursor_ = 0;
    QString readout_;
    present::LinePicture picture_;
    bool pictureMade_ = false;
    // A drag: where it started and the range then.
    bool dragging_ = false;
    double dragX_ = 0;
    present::LineRange dragRange_;
    double pinchScale_ = 1;
};

}  // namespace velmarine
