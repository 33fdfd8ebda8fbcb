// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/view_scale.h"

#include <algorithm>

#include <QApplication>
#include <QFont>
#include <QLayout>
#include <QList>
#include <QPair>
#include <QScreen>
#include <QVariant>

#include "window/design_look.h"

namespace velmarine {
namespace {

// The kinds of widget a desktop may give a font of their own (Qt's platform
// theme fonts), by the class names QApplication keeps them under.
constexpr const char* kThemedClasses[] = {
    "QMenu",
    "QMenuBar",
    "QMenuItem",
    "QMessageBox",
    "QLabel",
    "QTipLabel",
    "QStatusBar",
    "QMdiSubWindowTitleBar",
    "QDockWidgetTitle",
    "QPushButton",
    "QCheckBox",
    "QRadioButton",
    "QToolButton",
    "QAbstractItemView",
    "QListView",
    "QHeaderView",
    "QListBox",
    "QComboMenuItem",
    "QComboLineEdit",
    "QSmallFont",
    "QMiniFont",
};

struct StartFonts {
    QFont general;
    // The kinds whose font differs from the general one, with that font.
    QList<QPair<const char*, QFont>> themed;
};

// The fonts as the desktop set them, taken before the first change.
const StartFonts& Start() {
    static const StartFonts start = [] {
        StartFonts s;
        s.general = QApplication::font();
        for (const char* name : kThemedClasses) {
            const QFont themed = QApplication::font(name);
            if (themed != s.general) s.themed.append({name, themed});
        }
        return s;
    }();
    return start;
}

// A font at the scale, never smaller than the form's own at that scale, so
// that no text beside the form is harder to read than the form's.
QFont Scaled(QFont font, double scale) {
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(font.pointSizeF(), WindowFont().pointSizeF()) * scale);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * scale)));
    return font;
}

double applied = 1;

void SizeNow(QWidget& window, QSize designed) {
    if (window.isMaximized() || window.isFullScreen()) return;
    // The layout's minimum at the new font, not the one before it.
    if (QLayout* layout = window.layout()) {
        layout->invalidate();
        layout->activate();
    }
    QSize size(qRound(designed.width() * applied), qRound(designed.height() * applied));
    if (const QScreen* screen = window.screen())
        size = size.boundedTo(screen->availableGeometry().size());
    window.resize(size);
}

}  // namespace

void ApplyViewScale(double scale) {
    if (!(scale > 0)) return;
    const StartFonts& start = Start();
    applied = scale;
    // The general font first: setting it drops the kinds' own fonts.
    QApplication::setFont(Scaled(start.general, scale));
    for (const auto& [name, font] : start.themed) QApplication::setFont(Scaled(font, scale), name);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A window already open takes the new font only when asked to
        // resolve its font again; one with a font of its own keeps it.
        if (!window->testAttribute(Qt::WA_SetFont)) window->setFont(QFont());
        if (const QVariant designed = window->property(kDesignedSizeProperty); designed.isValid())
            SizeNow(*window, designed.toSize());
    }
}

double AppliedViewScale() { return applied; }

void SizeForViewScale(QWidget& window, QSize designed) {
    window.setProperty(kDesignedSizeProperty, designed);
    SizeNow(window, designed);
}

}  // namespace velmarine
