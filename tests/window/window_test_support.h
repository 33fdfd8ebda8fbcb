// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window's test programs share: the fixture every suite derives
// from, and small helpers: finding the window's parts by name, reading back
// what a chart series holds, typing into a box.

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QColor>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPalette>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QWidget>
#include <qcustomplot.h>

#include "core/extended.h"
#include "core/poisson_fit.h"
#include "present/number_text.h"
#include "window/main_window.h"
#include "window/number_format.h"

namespace velmarine::testing {

// Built with the address sanitizer: memory and timings are not the program's.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

inline QList<QPointF> PointsOf(const QCPAbstractPlottable* p) {
    QList<QPointF> points;
    if (auto* g = qobject_cast<const QCPGraph*>(p))
        for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it)
            points.append({it->key, it->value});
    if (auto* b = qobject_cast<const QCPBars*>(p))
        for (auto it = b->data()->constBegin(); it != b->data()->constEnd(); ++it)
            points.append({it->key, it->value});
    return points;
}

// The locale the test program started in: the one the window writes its
// figures in. Taken on the first call, which initTestCase makes, so that a
// test that switches the default locale can put it back.
inline QLocale StartLocale() {
    static const QLocale start;
    return start;
}

// The presentation layer's number texts in the marks of a Qt locale, the
// window's by default, as the window shows them.
inline QString RealText(Extended value, const QLocale& locale = QLocale()) {
    return QString::fromStdString(present::FormatReal(value, NumberStyleOf(locale)));
}
inline QString SignificantText(Extended value, int digits, const QLocale& locale = QLocale()) {
    return QString::fromStdString(present::FormatSignificant(value, digits, NumberStyleOf(locale)));
}
inline QString IntegerText(std::int64_t value) {
    return QString::fromStdString(present::FormatInteger(value));
}
inline QString WidthText(std::int32_t span, std::int32_t scale, const QLocale& locale = QLocale()) {
    return QString::fromStdString(present::FormatWidth(span, scale, NumberStyleOf(locale)));
}
inline QString FitLineText(const PoissonFit& fit, const QLocale& locale = QLocale()) {
    return QString::fromStdString(present::FitLine(fit, NumberStyleOf(locale)));
}

// A real figure as the window shows it, read with the window's locale.
inline double ReadFigure(const QString& text, bool* ok) {
    return QLocale().toDouble(text.trimmed(), ok);
}

// The WCAG contrast ratio of two colours, 1 to 21, from their relative
// luminance.
inline double ContrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Gives an input box the keyboard focus in its active window and deletes its
// text, as a user about to type a new value does. False when the window
// would not become active.
inline bool FocusAndEmpty(QWidget* box) {
    QWidget* window = box->window();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window)) return false;
    box->setFocus();
    if (!QTest::qWaitFor([box] { return box->hasFocus(); })) return false;
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    return true;
}

template <typename T>
T* Child(const QWidget* form, const QString& name) {
    return form ? form->findChild<T*>(name) : nullptr;
}

inline QCPAbstractPlottable* Series(const QWidget* form, int n) {
    return Child<QCPAbstractPlottable>(form, QStringLiteral("Series%1").arg(n));
}

// The fixture of every window suite. Once: the program goes on when a test
// closes the last window, and the start locale and palette are taken. Before
// each test, unless the suite opens its windows itself, a new window is
// shown in form_. After each test: no tooltip left up, form_ deleted if it
// is still alive, and the locale, the palette and the quit rule as at the
// start, whatever the test changed.
class WindowTest : public QObject {
    Q_OBJECT

public:
    enum class Opens { WindowPerTest, NoWindow };
    explicit WindowTest(Opens opens = Opens::WindowPerTest) : opens_(opens) {}

protected:
    // A suite's own setting up, after the shared one: once for the suite,
    // and before each test once its window is shown. QVERIFY may fail them.
    virtual void setUpSuite() {}
    virtual void setUpTest() {}

    // The test's window; null once the test deleted it.
    QPointer<TForm1> form_;

private slots:
    void initTestCase();
    void init();
    void cleanup();

private:
    Opens opens_;
    QPalette startPalette_;
};

}  // namespace velmarine::testing
