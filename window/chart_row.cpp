// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/chart_row.h"

#include <cmath>

#include "present/form.h"
#include "window/charts.h"
#include "window/ui_text.h"

namespace velmarine {
namespace {

// Looks in column 0 for the text element with this object name. The column check keeps element()
// off an empty grid. Returns null while the line is absent from the layout.
QCPTextElement* RowElement(QCustomPlot& chart, const char* name) {
    QCPLayoutGrid* layout = chart.plotLayout();
    for (int r = 0; layout->columnCount() > 0 && r < layout->rowCount(); ++r)
        if (auto* t = qobject_cast<QCPTextElement*>(layout->element(r, 0));
            t && t->objectName() == QLatin1String(name))
            return t;
    return nullptr;
}

// Pixels between a label and its box, and between one item and the next.
constexpr int kGap = 6;

}  // namespace

// view_ is kept as a reference, so the View must outlive the row. Each Text or Whole control gives
// a line edit and a buddy label. They are child widgets of the chart, laid over its layout at the
// row's place.
ChartRow::ChartRow(const present::views::View& view, QCustomPlot& chart)
    : QObject(&chart), view_(view), chart_(chart) {
    setObjectName(QLatin1String(view.name));
    for (const present::views::Control& c : view.controls) {
        // A row holds boxes to type into; the other kinds live in panels.
        if (c.kind != present::views::ControlKind::Text &&
            c.kind != present::views::ControlKind::Whole)
            continue;
        auto* box = new QLineEdit(&chart);
        box->setObjectName(QLatin1String(c.name));
        box->setAccessibleName(UiText(c.label));
        if (c.tip) box->setToolTip(UiText(c.tip));
        // c.initial[0] tests for an empty C string, which leaves the box blank.
        box->setText(c.initial[0] ? UiText(c.initial) : QString());
        auto* label = new QLabel(UiText(c.label), &chart);
        if (c.labelName) label->setObjectName(QLatin1String(c.labelName));
        label->setBuddy(box);
        items_.push_back({label, box, c.width});
    }
    // Scale 1 sizes the boxes at their design widths and places them.
    setScale(1);
    // The widgets move again each time the chart recomputes its layout.
    connect(&chart_, &QCustomPlot::afterLayout, this, &ChartRow::follow);
}

QLineEdit* ChartRow::textBox(const char* name) const {
    for (const Item& item : items_)
        if (item.box->objectName() == QLatin1String(name)) return item.box;
    return nullptr;
}

void ChartRow::setScale(double scale) {
    const int height = static_cast<int>(std::lround(present::form::kBoxHeight * scale));
    for (const Item& item : items_) {
        // Design sizes are scaled and rounded; a width of 60 at scale 1.25 becomes 75.
        item.box->resize(static_cast<int>(std::lround(item.width * scale)), height);
        item.label->adjustSize();
    }
    follow();
}

void ChartRow::showLine(const QString& text) {
    if (view_.lines.empty()) return;
    const char* name = view_.lines.front();
    // A single space keeps the line element in the layout, so the row never vanishes.
    ShowChartLine(chart_, QLatin1String(name), text.isEmpty() ? QStringLiteral(" ") : text);
    if (QCPTextElement* row = RowElement(chart_, name)) {
        int room = 0;
        int height = 0;
        for (const Item& item : items_) {
            item.label->adjustSize();
            room += item.label->width() + kGap + item.box->width() + kGap;
            height = std::max(height, item.box->height());
        }
        // The left margin reserves room for every label and box, so the line's text starts after
        // them. The minimum height fits the tallest box plus 2.
        row->setMargins(QMargins(4 + room, 0, 4, 0));
        row->setMinimumSize(0, height + 2);
    }
    follow();
}

// Places each label and then its box, left to right from 4 pixels inside the row, each centred
// vertically. raise keeps them above the chart. Does nothing while the line is absent.
void ChartRow::follow() {
    if (view_.lines.empty()) return;
    const QCPTextElement* row = RowElement(chart_, view_.lines.front());
    if (!row) return;
    const QRect r = row->outerRect();
    int left = r.left() + 4;
    for (const Item& item : items_) {
        item.label->move(left, r.top() + (r.height() - item.label->height()) / 2);
        left = item.label->geometry().right() + kGap;
        item.box->move(left, r.top() + (r.height() - item.box->height()) / 2);
        left = item.box->geometry().right() + kGap;
        item.label->raise();
        item.box->raise();
    }
}

}  // namespace velmarine
