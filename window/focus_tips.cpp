// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/focus_tips.h"

#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <QToolTip>

namespace velmarine {
namespace {

// The focus events of the controls it watches.
class FocusTips : public QObject {
public:
    // Parented to the form, so the filter is deleted with it; the object name lets it be found
    // with findChild.
    explicit FocusTips(QObject& parent) : QObject(&parent) {
        setObjectName(QStringLiteral("FocusTips"));
    }

protected:
    // Always returns false for focus events, so each watched control still gets its own FocusIn
    // and FocusOut handling; other events pass to the base filter.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
            return QObject::eventFilter(watched, event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        const auto* focus = static_cast<QFocusEvent*>(event);
        // A mouse click or a window switch gives another reason, so those leave the tip to hover
        // alone.
        const bool byKeyboard = focus->reason() == Qt::TabFocusReason ||
                                focus->reason() == Qt::BacktabFocusReason ||
                                focus->reason() == Qt::ShortcutFocusReason;
        // Once the focus has moved: the move itself hides any tip.
        if (event->type() == QEvent::FocusIn && byKeyboard)
            QTimer::singleShot(0, widget, [widget] {
                // By the time the zero timer fires the focus may have moved on, so this checks
                // again; a control with an empty tip shows nothing.
                if (widget->hasFocus() && !widget->toolTip().isEmpty())
                    QToolTip::showText(widget->mapToGlobal(QPoint(0, widget->height())),
                                       widget->toolTip(), widget);
            });
        else if (event->type() == QEvent::FocusOut && QToolTip::isVisible())
            QToolTip::hideText();
        return false;
    }
};

}  // namespace

void ShowTipsOnKeyboardFocus(QWidget& form, const QList<QWidget*>& controls) {
    // One filter shared by every control, so a control listed twice still gets a single tip.
    auto* tips = new FocusTips(form);
    for (QWidget* control : controls) control->installEventFilter(tips);
}

}  // namespace velmarine
