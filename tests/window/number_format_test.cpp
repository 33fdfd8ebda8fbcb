// SPDX-License-Identifier: GPL-3.0-or-later
// The general real format of the result boxes, in an English and a French
// locale: the presentation layer's texts in the marks of each.

#include "window/number_format.h"

#include <cmath>
#include <random>
#include <vector>

#include <QLocale>
#include <QTest>

#include "window_test_support.h"

using velmarine::Extended;
using namespace velmarine::testing;

class NumberFormatTest : public QObject {
    Q_OBJECT

private slots:
    void real_data();
    void real();
    void width_data();
    void width();
    void significant_data();
    void significant();
    void fitLine_data();
    void fitLine();
    void sameTextsAsQLocale();
};

namespace {

// QLocale's own texts, as the window wrote them before the presentation
// layer wrote them without Qt.
QString QtReal(double x, QLocale locale) {
    // OmitGroupSeparator keeps thousands apart from the digits, so 60000 comes out as "60000" in
    // every locale, as the "no group separator" row of real_data expects.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // The 'g' format with 15 significant digits drops trailing zeros and switches to an exponent
    // for very small or very large magnitudes; RealText must give the same text, as
    // sameTextsAsQLocale checks.
    return locale.toString(x, 'g', 15);
}

// Rounds to the given count of significant digits first, so a value that would need more integer
// digits than that is written in full, without an exponent.
QString QtSignificant(double x, int digits, QLocale locale) {
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // Zero and non-finite values skip the rounding, since log10 of 0 is minus infinity and would
    // make unit meaningless.
    if (std::isfinite(x) && x != 0) {
        // unit is the place value of the last kept digit: for 123456.7 and 3 digits, floor(log10)
        // is 5, so unit is 10^(5+1-3) = 1000 and x becomes 123000.
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(x))) + 1 - digits);
        x = std::round(x / unit) * unit;
        // Once rounded, 123000 is at least 10^3, so it is written with 'f' and no decimals as
        // "123000"; 'g' with 3 digits would give an exponent. The same holds for 999.7, which
        // rounds to 1000, and for 1234.5, which becomes 1230. From 1e15 on, the text is left to
        // 'g'.
        if (std::fabs(x) >= std::pow(10.0, digits) && std::fabs(x) < 1e15)
            return locale.toString(x, 'f', 0);
    }
    // Every other case, such as 41.7349 rounded to 41.7 or 3.21e-12, keeps 'g' with the digit
    // count.
    return locale.toString(x, 'g', digits);
}

// Figures of every kind the window shows: counts, means of N values,
// milliseconds, deviations, percentages, tail counts down to 1e-300, and the
// edges where the notation changes.
std::vector<double> Figures() {
    // The fixed values sit at the edges where the notation switches (1e-4 against 1e-5, 1e15
    // against just below it) and on roundings that cross a decade (999.95, 0.0009995). 5e-324 is
    // subnormal and is skipped by sameTextsAsQLocale.
    std::vector<double> v = {0,
                             1e-5,
                             1e-4,
                             9.99999999999999e-5,
                             0.0001000000000000001,
                             1e15,
                             1e15 - 1,
                             999999999999999.4,
                             999999999999999.6,
                             1e-300,
                             5e-324,
                             1e300,
                             0.5,
                             2.5,
                             1234.5,
                             999.95,
                             0.0009995};
    // A fixed seed gives the same figures on every run, so a failure names a value that can be
    // reproduced.
    std::mt19937_64 random(20261216);
    std::uniform_int_distribution<int> count(0, 60000);
    // n starts at 2, so the divisions below never divide by zero and the quotient is a fraction of
    // the count.
    std::uniform_int_distribution<int> n(2, 60000);
    std::uniform_real_distribution<double> exponent(-300, 20);
    std::uniform_real_distribution<double> mantissa(1, 10);
    for (int i = 0; i < 4000; ++i) {
        const double c = count(random);
        v.push_back(c);
        v.push_back(c / n(random));
        v.push_back(c * 0.001);
        v.push_back(std::sqrt(c));
        v.push_back(c * 100.0 / n(random));
        // A mantissa in [1, 10) times an integral power of ten gives magnitudes from 1e-300 up to
        // just under 1e20. Every value is therefore normal, and 5e-324 is the only subnormal
        // figure.
        v.push_back(mantissa(random) * std::pow(10.0, std::floor(exponent(random))));
        // This negates the tail value just pushed, so each iteration adds seven figures: 4000
        // iterations give 28000, plus the 17 fixed ones.
        v.push_back(-v.back());
    }
    return v;
}

}  // namespace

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
    // The decimal exponent -5 is below the limit where 'g' leaves positional notation; 1e-4 would
    // still be written as positional digits.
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
    // The same value in both locales: the French texts differ only by the comma as decimal
    // separator.
    QCOMPARE(RealText(value, QLocale(QLocale::English, QLocale::UnitedStates)), english);
    QCOMPARE(RealText(value, QLocale(QLocale::French, QLocale::France)), french);
}

void NumberFormatTest::width_data() {
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("text");

    QTest::newRow("default run") << 37 << 56 << "37 / 56";
    QTest::newRow("large lambda, no separators") << 1523 << 1789 << "1523 / 1789";
    QTest::newRow("zero span") << 0 << 8 << "0 / 8";
}

// German groups thousands, so 1523 would show a separator there if WidthText used the locale's
// grouping.
void NumberFormatTest::width() {
    QFETCH(int, span);
    QFETCH(int, scale);
    QFETCH(QString, text);
    // A locale whose group separator would otherwise show inside 1523.
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates),
          QLocale(QLocale::French, QLocale::France), QLocale(QLocale::German, QLocale::Germany)})
        QCOMPARE(WidthText(span, scale, locale), text);
}

void NumberFormatTest::significant_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");

    QTest::newRow("chi-square") << 41.7349 << 3 << "41.7"
                                << "41,7";
    QTest::newRow("p, trailing zero dropped") << 0.5701 << 3 << "0.57"
                                              << "0,57";
    QTest::newRow("tooltip count") << 47.2629118322848 << 4 << "47.26"
                                   << "47,26";
    // 123456.7 at 3 digits rounds to 123000 and is written positionally, with no exponent and no
    // grouping, as traced in QtSignificant.
    QTest::newRow("large: no exponent, no group") << 123456.7 << 3 << "123000"
                                                  << "123000";
    QTest::newRow("just past the digits") << 1234.5 << 3 << "1230"
                                          << "1230";
    QTest::newRow("rounds up a decade") << 999.7 << 3 << "1000"
                                        << "1000";
    QTest::newRow("tiny p keeps its exponent") << 3.21e-12 << 3 << "3.21e-12"
                                               << "3,21e-12";
    QTest::newRow("whole") << 2.0 << 3 << "2"
                           << "2";
}

void NumberFormatTest::significant() {
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(QString, english);
    QFETCH(QString, french);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale france(QLocale::French, QLocale::France);
    // The exponent mark's case is the locale's own business.
    QCOMPARE(SignificantText(value, digits, us).toLower(), english);
    QCOMPARE(SignificantText(value, digits, france).toLower(), french);
}

void NumberFormatTest::fitLine_data() {
    QTest::addColumn<bool>("computable");
    QTest::addColumn<double>("chi2");
    QTest::addColumn<int>("ddl");
    QTest::addColumn<double>("p");
    QTest::addColumn<QString>("french");

    QTest::newRow("a fit") << true << 41.73 << 44 << 0.5702
                           << "Poisson : χ² = 41,7 ; ddl = 44 ; p = 0,57";
    // 15234 at 3 significant digits rounds to 15200; a p of exactly zero is written "0".
    QTest::newRow("a poor fit") << true << 15234.0 << 3 << 0.0
                                << "Poisson : χ² = 15200 ; ddl = 3 ; p = 0";
    // When the fit is not computable, its other fields are zero and the line carries only the "non
    // calculable" wording.
    QTest::newRow("not computable") << false << 0.0 << 0 << 0.0 << "Poisson : χ² non calculable";
}

void NumberFormatTest::fitLine() {
    QFETCH(bool, computable);
    QFETCH(double, chi2);
    QFETCH(int, ddl);
    QFETCH(double, p);
    QFETCH(QString, french);
    // The fit is filled field by field, so the text depends only on these four values and the
    // locale.
    velmarine::PoissonFit fit;
    fit.Computable = computable;
    fit.ChiSquare = chi2;
    fit.Ddl = ddl;
    fit.P = p;
    QCOMPARE(FitLineText(fit, QLocale(QLocale::French, QLocale::France)), french);
}

void NumberFormatTest::sameTextsAsQLocale() {
    const std::vector<double> figures = Figures();
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::French, QLocale::France), QLocale()}) {
        for (const double x : figures) {
            // Below the normal range the old rounding wrote "nan"; the layer's
            // own test covers those.
            if (std::fpclassify(x) == FP_SUBNORMAL) continue;
            // Seventeen significant digits pin down the exact double in the failure message.
            const QString where = QStringLiteral("%1 in %2").arg(x, 0, 'g', 17).arg(locale.name());
            QVERIFY2(RealText(x, locale) == QtReal(x, locale),
                     qPrintable(where + QStringLiteral(": ") + RealText(x, locale) +
                                QStringLiteral(" ≠ ") + QtReal(x, locale)));
            // 3 and 4 are the digit counts the significant rows use, as for a chi-square and a
            // tooltip count.
            for (const int digits : {3, 4})
                QVERIFY2(SignificantText(x, digits, locale) == QtSignificant(x, digits, locale),
                         qPrintable(where + QStringLiteral(", %1 digits: ").arg(digits) +
                                    SignificantText(x, digits, locale) + QStringLiteral(" ≠ ") +
                                    QtSignificant(x, digits, locale)));
        }
    }
}

// No widgets are shown, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(NumberFormatTest)
#include "number_format_test.moc"
