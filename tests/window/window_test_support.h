// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers that the window's test programs share: finding the window's
// parts by name and reading back what a chart series holds.

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <qcustomplot.h>

namespace velmarine::testing {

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

// A real figure as the window shows it, read with the window's locale.
inline double ReadFigure(const QString& text, bool* ok) {
    return QLocale().toDouble(text.trimmed(), ok);
}

template <typename T>
T* Child(const QWidget* form, const QString& name) {
    return form ? form->findChild<T*>(name) : nullptr;
}

inline QCPAbstractPlottable* Series(const QWidget* form, int n) {
    return Child<QCPAbstractPlottable>(form, QStringLiteral("Series%1").arg(n));
}

}  // namespace velmarine::testing
