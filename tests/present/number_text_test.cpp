// SPDX-License-Identifier: GPL-3.0-or-later
// How the layer writes numbers: reals, significant digits and the texts made of them.

#include "present/number_text.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "core/poisson_fit.h"

using namespace velmarine;
using namespace velmarine::present;

TEST(NumberText, RealAndSignificantInBothStyles) {
    struct Row {
        double value;
        int digits;  // 0: FormatReal
        const char* c;
        const char* french;
    };
    // The C column uses '.' and a lower-case 'e', the French one ',' and 'E', and exponents keep
    // at least two digits. FormatReal keeps 15 significant digits: 999999999999999 (15 nines)
    // stays plain, 1e15 goes to an exponent, and 9999999999999995 rounds up at the 15th digit to
    // 1e+16.
    const Row rows[] = {
        {37.0, 0, "37", "37"},
        {60000.0, 0, "60000", "60000"},
        {49.125, 0, "49.125", "49,125"},
        {1.0 / 3.0, 0, "0.333333333333333", "0,333333333333333"},
        {7.0710678118654752, 0, "7.07106781186548", "7,07106781186548"},
        {0.0001, 0, "0.0001", "0,0001"},
        {1e-5, 0, "1e-05", "1E-05"},
        {2.5e-12, 0, "2.5e-12", "2,5E-12"},
        {1e-10, 0, "1e-10", "1E-10"},  // a two-digit exponent keeps two digits
        {999999999999999.0, 0, "999999999999999", "999999999999999"},
        {1e15, 0, "1e+15", "1E+15"},
        {1e300, 0, "1e+300", "1E+300"},
        {0.0, 0, "0", "0"},
        // Exactly halfway at the 16th digit: away from zero, as QLocale does.
        {8047791970491105.0, 0, "8.04779197049111e+15", "8,04779197049111E+15"},
        {0x1p-22, 0, "2.38418579101563e-07", "2,38418579101563E-07"},
        {9999999999999995.0, 0, "1e+16", "1E+16"},
        {41.7349, 3, "41.7", "41,7"},
        {0.5701, 3, "0.57", "0,57"},
        {47.2629118322848, 4, "47.26", "47,26"},
        {123456.7, 3, "123000", "123000"},
        {999.7, 3, "1000", "1000"},
        {3.21e-12, 3, "3.21e-12", "3,21E-12"},
        {2.0, 3, "2", "2"},
        {5e-324, 3, "4.94e-324", "4,94E-324"},  // the smallest subnormal, not "nan"
        {1e-310, 4, "1e-310", "1E-310"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.c);
        // The lambda lets each style format the same value with the same formatter, so a row tests
        // one number four ways.
        const auto text = [&](const NumberStyle& s) {
            return r.digits == 0 ? FormatReal(r.value, s) : FormatSignificant(r.value, r.digits, s);
        };
        EXPECT_EQ(text(CStyle()), r.c);
        EXPECT_EQ(text(FrenchStyle()), r.french);
        // StyleForSeparator must give the French texts for ',' and the C texts for '.'.
        EXPECT_EQ(text(StyleForSeparator(',')), r.french);
        EXPECT_EQ(text(StyleForSeparator('.')), r.c);
    }
    // Nothing that is not a number reads as one.
    EXPECT_EQ(FormatReal(std::numeric_limits<double>::quiet_NaN(), CStyle()), "nan");
    EXPECT_EQ(FormatSignificant(-std::numeric_limits<double>::infinity(), 3, CStyle()), "-inf");
}

TEST(NumberText, ComposedTexts) {
    // FormatWidth writes both numbers without grouping. FormatMilliseconds divides by a thousand:
    // 12 gives 0,012, and the largest unsigned 32-bit count, 4294967295, keeps all its digits as
    // 4294967.295.
    EXPECT_EQ(FormatWidth(1523, 1789, FrenchStyle()), "1523 / 1789");
    EXPECT_EQ(FormatMilliseconds(12, FrenchStyle()), "0,012");
    EXPECT_EQ(FormatMilliseconds(0, CStyle()), "0");
    EXPECT_EQ(FormatMilliseconds(4294967295U, CStyle()), "4294967.295");
    // A default PoissonFit is not computable, and FitLine then writes no figures at all.
    PoissonFit fit;
    EXPECT_EQ(FitLine(fit, FrenchStyle()), "Poisson : χ² non calculable");
    fit.Computable = true;
    fit.ChiSquare = 41.73;
    fit.Ddl = 44;
    fit.P = 0.5702;
    // The statistic and p use three significant digits: 41.73 becomes 41,7, and 0.5702 becomes
    // 0,570 with its trailing zero dropped, so 0,57; Ddl is written as a whole number.
    EXPECT_EQ(FitLine(fit, FrenchStyle()), "Poisson : χ² = 41,7 ; ddl = 44 ; p = 0,57");
    EXPECT_EQ(FitLine(fit, CStyle()), "Poisson : χ² = 41.7 ; ddl = 44 ; p = 0.57");
}
