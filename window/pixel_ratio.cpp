// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/pixel_ratio.h"

#include <QEvent>
#include <QObject>

namespace velmarine {
namespace {

class PixelRatioWatcher : public QObject {
public:
    explicit PixelRatioWatcher(QCustomPlot& chart) : QObject(&chart), chart_(chart) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &chart_) {
            switch (event->type()) {
                // Sent to every widget of a window that moved to another screen.
                case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
                case QEvent::DevicePixelRatioChange:
#endif
                // A screen may change its ratio without any event reaching the
                // widgets; the paint is the last moment to notice.
                case QEvent::Paint:
                    MatchPixelRatio(chart_);
                    break;
                default:
                    break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QCustomPlot& chart_;
};

}  // namespace

void FollowPixelRatio(QCustomPlot& chart) {
    chart.installEventFilter(new PixelRatioWatcher(chart));
}

void MatchPixelRatio(QCustomPlot& chart) {
    const double ratio = chart.devicePixelRatio();
    if (!(ratio > 0) || ratio == chart.bufferDevicePixelRatio()) return;
    chart.setBufferDevicePixelRatio(ratio);
    // Draw the buffers now but only ask for a repaint, so that this works
    // inside a paint event too: the paint under way, or the next one, shows
    // the new buffers.
    const bool immediate = chart.plottingHints().testFlag(QCP::phImmediateRefresh);
    chart.setPlottingHint(QCP::phImmediateRefresh, false);
    chart.replot(QCustomPlot::rpRefreshHint);
    chart.setPlottingHint(QCP::phImmediateRefresh, immediate);
}

}  // namespace velmarine
