// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/binomial_view.h"

#include <optional>

#include <QLabel>
#include <QValidator>

#include "core/run_data.h"
#include "present/binomial.h"
#include "present/chart_layout.h"
#include "present/chart_looks.h"
#include "present/form.h"
#include "window/charts.h"
#include "window/form_description.h"
#include "window/number_format.h"
#include "window/ui_text.h"

namespace velmarine {
namespace {

// What the box lets through as it is typed: the layer's rule.
class BinomialValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int&) const override {
        return present::BinomialTextAcceptable(text.toStdString()) ? Acceptable : Invalid;
    }
};

}  // namespace

BinomialView::BinomialView(QWidget& form, QCustomPlot& chart, ChartSeries series)
    : QObject(&form), chart_(chart), series_(series) {
    setObjectName(QStringLiteral("BinomialView"));
    const present::form::CalculatorPlace& c = present::form::kBinomialN;
    input_ = new QLineEdit(&form);
    label_ = new QLabel(UiText(c.label.text), &form);
    label_->setObjectName(QLatin1String(c.label.name));
    label_->move(c.label.left, c.label.top);
    label_->adjustSize();
    label_->setBuddy(input_);
    labelDesigned_ = label_->geometry();
    input_->setObjectName(QLatin1String(c.place.name));
    input_->setGeometry(form::RectOf(c.place));
    input_->setAccessibleName(UiText(c.label.text));
    input_->setToolTip(UiText(c.tip));
    input_->setValidator(new BinomialValidator(input_));
    connect(input_, &QLineEdit::textChanged, this, &BinomialView::update);
    // Leaving the box shows the n the line uses, a value below λ raised to it.
    connect(input_, &QLineEdit::editingFinished, this, [this] {
        if (!showing_) return;
        const std::optional<std::int32_t> n =
            present::ReadBinomialN(input_->text().toStdString(), TheRunData().Summary);
        if (n) input_->setText(QString::number(*n));
    });
    connect(&chart_, &QCustomPlot::afterLayout, this, &BinomialView::followRow);
}

void BinomialView::place(double scale, const QRect& values, const QRect& tally) {
    scale_ = scale;
    const present::form::CalculatorPlace& c = present::form::kBinomialN;
    const auto scaled = [scale](int left, int top, int width, int height) {
        const present::Rect r = present::Scaled({left, top, width, height}, scale);
        return QRect(r.left, r.top, r.width, r.height);
    };
    // The designed places at the view's scale, as the window scales the others.
    const QRect box = scaled(c.place.left, c.place.top, c.place.width, c.place.height);
    const QRect label = scaled(labelDesigned_.x(), labelDesigned_.y(), labelDesigned_.width(),
                               labelDesigned_.height());
    const bool designed = !values.intersects(box) && !tally.intersects(box) &&
                          !values.intersects(label) && !tally.intersects(label);
    QWidget* form = parent() ? static_cast<QWidget*>(parent()) : nullptr;
    QWidget* host = designed ? form : &chart_;
    if (input_->parentWidget() != host) {
        const bool focused = input_->hasFocus();
        label_->setParent(host);
        input_->setParent(host);
        label_->show();
        input_->show();
        if (focused) input_->setFocus();
    }
    inChart_ = !designed;
    if (designed) {
        input_->setGeometry(box);
        label_->setGeometry(label);
    } else {
        input_->resize(box.size());
    }
    update();
}

void BinomialView::showRun() {
    showing_ = true;
    const std::optional<std::int32_t> n =
        present::ReadBinomialN(input_->text().toStdString(), TheRunData().Summary);
    if (n && input_->text() != QString::number(*n)) input_->setText(QString::number(*n));
    update();
}

void BinomialView::clearRun() {
    showing_ = false;
    update();
}

void BinomialView::update() {
    std::optional<present::BinomialOverlay> overlay;
    if (showing_)
        overlay =
            present::BinomialOverlayOf(TheRunData(), input_->text().toStdString(), NumberStyleOf());
    series_.clear();
    if (overlay) {
        for (const present::Point& p : overlay->points) series_.addPoint(p.x, p.y);
        // The counts show whole: the count axis grows to their top.
        if (overlay->top > chart_.yAxis->range().upper)
            chart_.yAxis->setRange(chart_.yAxis->range().lower, overlay->top);
    }
    if (overlay && !overlay->points.empty())
        series_.plottable()->addToLegend();
    else
        series_.plottable()->removeFromLegend();
    showLine(overlay ? QString::fromStdString(overlay->line) : QString());
    chart_.replot(QCustomPlot::rpQueuedReplot);
}

namespace {

QCPTextElement* LineElement(QCustomPlot& chart) {
    QCPLayoutGrid* layout = chart.plotLayout();
    for (int r = 0; layout->columnCount() > 0 && r < layout->rowCount(); ++r)
        if (auto* t = qobject_cast<QCPTextElement*>(layout->element(r, 0));
            t && t->objectName() == QLatin1String(present::kBinomialLine))
            return t;
    return nullptr;
}

}  // namespace

void BinomialView::showLine(const QString& line) {
    // In the chart, the row stays for the box, blank while there is no line.
    ShowChartLine(chart_, QLatin1String(present::kBinomialLine),
                  inChart_ && line.isEmpty() ? QStringLiteral(" ") : line);
    if (QCPTextElement* row = LineElement(chart_)) {
        label_->adjustSize();
        const int room = inChart_ ? label_->width() + input_->width() + 12 : 0;
        row->setMargins(QMargins(4 + room, 0, 4, 0));
        row->setMinimumSize(0, inChart_ ? input_->height() + 2 : 0);
    }
    followRow();
}

void BinomialView::followRow() {
    if (!inChart_) return;
    const QCPTextElement* row = LineElement(chart_);
    if (!row) return;
    const QRect r = row->outerRect();
    label_->adjustSize();
    label_->move(r.left() + 4, r.top() + (r.height() - label_->height()) / 2);
    input_->move(label_->geometry().right() + 6, r.top() + (r.height() - input_->height()) / 2);
    label_->raise();
    input_->raise();
}

}  // namespace velmarine
