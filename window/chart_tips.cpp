// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/chart_tips.h"

#include <utility>

#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>

#include "present/texts.h"
#include "window/number_format.h"

namespace velmarine {
namespace {

// The tooltip events of the chart it watches.
class PointerTips : public QObject {
public:
    // Parented to the chart and installed as its filter, so ShowTipsOver's bare new leaves the
    // chart as its owner.
    PointerTips(QCustomPlot& chart, std::function<QString(double key)> tip)
        : QObject(&chart), chart_(chart), tip_(std::move(tip)) {
        setObjectName(QStringLiteral("PointerTips"));
        chart.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every ToolTip event is consumed, so the chart's own tooltip never shows; other events
        // pass on.
        if (event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
        const auto* help = static_cast<QHelpEvent*>(event);
        const QRect plotArea = chart_.axisRect()->rect();
        // Inside the plot area the pointer's x pixel becomes an axis key for tip_; outside it the
        // text is empty and the tip hides.
        const QString text = plotArea.contains(help->pos())
                                 ? tip_(chart_.xAxis->pixelToCoord(help->pos().x()))
                                 : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, &chart_, plotArea);
        return true;
    }

private:
    QCustomPlot& chart_;
    std::function<QString(double key)> tip_;
};

}  // namespace

QString ValueTip(const RunData& run, double key) {
    return QString::fromStdString(present::ValueTip(run, key));
}

QString TallyTip(const RunData& run, double key) {
    // NumberStyleOf supplies the number format for the counts.
    return QString::fromStdString(present::TallyTip(run, key, NumberStyleOf()));
}

void ShowTipsOver(QCustomPlot& chart, std::function<QString(double key)> tip) {
    new PointerTips(chart, std::move(tip));
}

}  // namespace velmarine
