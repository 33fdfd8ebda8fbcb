// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The probability calculator on the tally chart: the bounds "de" and "à"
// (RangeFrom, RangeTo), which a Shift+drag across the chart also sets within
// the plot window, the range's bars shaded and its line under the fit line
// (RangeLine); the quantile box (QuantileInput) and its line (QuantileLine).
// Numbers and texts come from present/calculator.h; this only shows them.

#include <optional>

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QSpinBox>
#include <qcustomplot.h>

#include "present/calculator.h"

namespace velmarine {

// A spin box over the values a bound may take (present::kBoundValues) that
// may also be empty: its minimum, one below them, stands for "no bound" and
// shows no text. Deleting the text, or stepping down from the first value,
// empties it.
class BoundBox : public QSpinBox {
    Q_OBJECT

public:
    explicit BoundBox(QWidget* parent = nullptr);

    std::optional<int> bound() const;
    void setBound(std::optional<int> value);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
};

class ProbabilityCalculator : public QObject {
    Q_OBJECT

public:
    // Makes the three boxes and their labels on form at their places, and
    // the range's shading on chart.
    ProbabilityCalculator(QWidget& form, QCustomPlot& chart);

    BoundBox* rangeFrom() const { return from_; }
    BoundBox* rangeTo() const { return to_; }
    QLineEdit* quantileInput() const { return quantile_; }

    // The chart shows the stored run now: the bounds stay as typed, and both
    // lines are written for it.
    void showRun();
    // The chart shows no run: no line, no shading, the bounds disabled.
    void clearRun();

protected:
    // Shift+drag across the chart's plot area chooses the range; the other
    // presses reach the chart, which pans and zooms as before.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateRange();
    void updateQuantile();
    void setDragged(double key);

    QCustomPlot& chart_;
    BoundBox* from_ = nullptr;
    BoundBox* to_ = nullptr;
    QLineEdit* quantile_ = nullptr;
    QPointer<QCPItemRect> shade_;
    // A line at the k the quantile line names.
    QPointer<QCPItemStraightLine> quantileMark_;
    bool showing_ = false;            // the chart holds the stored run
    bool updating_ = false;           // the bounds are being set together
    std::optional<double> dragFrom_;  // the key where a Shift+drag started
};

}  // namespace velmarine
