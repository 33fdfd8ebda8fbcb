// SPDX-License-Identifier: GPL-3.0-or-later
// The general real format of the result boxes, in an English and a French locale.

#include "window/number_format.h"

#include <QLocale>
#include <QTest>

using velmarine::Extended;

class NumberFormatTest : public QObject {
    Q_OBJECT

private slots:
    void real_data();
    void real();
    void width_data();
    void width();
};

void NumberFormatTest::real_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");

    QTest::newRow("integral, no decimal part") << 37.0 << "37"
                                               << "37";
    QTest::newRow("no group separator") << 60000.0 << "60000"
                                        << "60000";
    QTest::newRow("decimal separator of the locale") << 49.125 << "49.125"
                                                     << "49,125";
    QTest::newRow("no trailing zeros") << 0.05 << "0.05"
                                       << "0,05";
    QTest::newRow("15 significant digits") << 1.0 / 3.0 << "0.333333333333333"
                                           << "0,333333333333333";
    QTest::newRow("rounded at the 15th digit") << 7.0710678118654752 << "7.07106781186548"
                                               << "7,07106781186548";
    QTest::newRow("the deviation floor, scientific") << 1e-5 << "1E-05"
                                                     << "1E-05";
    QTest::newRow("large, scientific") << 1e20 << "1E+20"
                                       << "1E+20";
    QTest::newRow("zero") << 0.0 << "0"
                          << "0";
}

void NumberFormatTest::real() {
    QFETCH(double, value);
    QFETCH(QString, english);
    QFETCH(QString, french);
    QCOMPARE(velmarine::FormatReal(value, QLocale(QLocale::English, QLocale::UnitedStates)),
             english);
    QCOMPARE(velmarine::FormatReal(value, QLocale(QLocale::French, QLocale::France)), french);
}

void NumberFormatTest::width_data() {
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("text");

    QTest::newRow("default run") << 37 << 56 << "37 / 56";
    QTest::newRow("large lambda, no separators") << 1523 << 1789 << "1523 / 1789";
    QTest::newRow("zero span") << 0 << 8 << "0 / 8";
}

void NumberFormatTest::width() {
    QFETCH(int, span);
    QFETCH(int, scale);
    QFETCH(QString, text);
    // A locale whose group separator would otherwise show inside 1523.
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates),
          QLocale(QLocale::French, QLocale::France), QLocale(QLocale::German, QLocale::Germany)})
        QCOMPARE(velmarine::FormatWidth(span, scale, locale), text);
}

QTEST_GUILESS_MAIN(NumberFormatTest)
#include "number_format_test.moc"
