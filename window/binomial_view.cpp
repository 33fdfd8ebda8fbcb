// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/binomial_view.h"

#include <optional>

#include <QValidator>

#include "core/run_data.h"
#include "present/binomial.h"
#include "present/form.h"
#include "present/views.h"
#include "window/charts.h"
#include "window/number_format.h"
#include "window/ui_text.h"

namespace velmarine {
namespace {

// What the box lets through as it is typed: the layer's rule.
class BinomialValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Cursor position is ignored and there is no Intermediate state, so a keystroke that makes the
    // text fail BinomialTextAcceptable is refused outright.
    State validate(QString& text, int&) const override {
        return present::BinomialTextAcceptable(text.toStdString()) ? Acceptable : Invalid;
    }
};

}  // namespace

BinomialView::BinomialView(QCustomPlot& chart, ChartSeries series)
    : QObject(&chart), chart_(chart), series_(series) {
    row_ = new ChartRow(present::views::ViewOf(present::views::ViewId::Binomial), chart);
    input_ = row_->textBox(present::form::kBinomialN.name);
    input_->setValidator(new BinomialValidator(input_));
    // Each edit redraws at once, so the counts follow the box while typing.
    connect(input_, &QLineEdit::textChanged, this, &BinomialView::update);
    // Leaving the box shows the n the line uses, a value below λ raised to it.
    connect(input_, &QLineEdit::editingFinished, this, [this] {
        // With no run shown there is no λ to raise n to, so the text stays as typed.
        if (!showing_) return;
        const std::optional<std::int32_t> n =
            present::ReadBinomialN(input_->text().toStdString(), TheRunData().Summary);
        if (n) input_->setText(QString::number(*n));
    });
    // showing_ is still false here, so this empties the series, the legend entry and the line.
    update();
}

void BinomialView::showRun() {
    showing_ = true;
    const std::optional<std::int32_t> n =
        present::ReadBinomialN(input_->text().toStdString(), TheRunData().Summary);
    // Rewrite only when the text differs: setText emits textChanged, which would run update a
    // second time.
    if (n && input_->text() != QString::number(*n)) input_->setText(QString::number(*n));
    update();
}

void BinomialView::clearRun() {
    showing_ = false;
    update();
}

void BinomialView::update() {
    std::optional<present::BinomialOverlay> overlay;
    // Without a shown run the overlay stays empty, so the series is cleared.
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
    // An overlay can have no points; it then leaves the legend.
    if (overlay && !overlay->points.empty())
        series_.plottable()->addToLegend();
    else
        series_.plottable()->removeFromLegend();
    row_->showLine(overlay ? QString::fromStdString(overlay->line) : QString());
    // A queued replot merges with others requested in the same pass.
    chart_.replot(QCustomPlot::rpQueuedReplot);
}

}  // namespace velmarine
