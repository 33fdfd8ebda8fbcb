// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/menus_view.h"

#include <utility>

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include "core/run_data.h"
#include "present/texts.h"
#include "window/chart_export.h"
#include "window/chart_menu.h"

namespace velmarine {
namespace {

// Enter or Return, alone or on the keypad, over the chart it watches.
class EnterKey : public QObject {
public:
    // The filter is a child of the chart, so it is deleted with it; each Enter or Return it sees
    // on the chart calls pressed.
    EnterKey(QCustomPlot& chart, std::function<void()> pressed)
        : QObject(&chart), pressed_(std::move(pressed)) {
        setObjectName(QStringLiteral("EnterKey"));
        chart.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Any event but a key press goes through QObject's default filter and reaches the chart as
        // usual.
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is masked off so that keypad Enter counts; with any other modifier
        // held, as Ctrl+Enter, the key is left to the chart.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        pressed_();
        // True consumes the key, so the chart never sees it.
        return true;
    }

private:
    std::function<void()> pressed_;
};

}  // namespace

MenusView::MenusView(QCustomPlot& values, QCustomPlot& tally, Openers open) {
    // Copied and saved pictures say which run they show.
    for (QCustomPlot* chart : {&values, &tally})
        SetImageCaption(*chart, [] {
            const RunSummary& s = TheRunData().Summary;
            // No caption while no run is stored (N is 0).
            return s.N == 0 ? QString() : QString::fromStdString(present::CaptionOf(s));
        });
    // EnterKey takes a copy of the table opener before AddTableAction takes it by move; in the
    // other order Enter would call an empty function.
    new EnterKey(tally, open.table);
    AddTableAction(tally, std::move(open.table));
    AddUrnAction(tally, std::move(open.urn), std::move(open.hasUrn), std::move(open.urnTip));
    AddProcessAction(values, std::move(open.process), std::move(open.hasProcess));
    AddClassAction(values, std::move(open.classView));
}

}  // namespace velmarine
