// SPDX-License-Identifier: GPL-3.0-or-later
// The reference curves as every platform computes them: binary128 with the
// core's own exp and log, rounded to the x87 significand. Against values of
// the same formulas in 80-digit decimal arithmetic, for means and deviations
// that every platform holds exactly.

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "core/quad.h"
#include "core/reference_curves.h"

using namespace velmarine;

TEST(SharedCurves, CountsTo18DigitsOfTheirExactValues) {
    struct Row {
        const char* what;
        long double got;
        long double exact;
    };
    const Row rows[] = {
        // The Stirling form far from the mean, where k ln mu - mu - ln k! loses
        // five digits to cancellation and the x87 type kept only 14.
        {"Poisson 49266 at 50000.125", PoissonCount(49266, 50000.125L, 60000),
         4.7936789279023367421598129e-1L},
        {"Poisson 50000 at 50000.125", PoissonCount(50000, 50000.125L, 60000),
         1.0704743024303186155426108e+2L},
        {"Poisson 50900 at 50000.125", PoissonCount(50900, 50000.125L, 60000),
         3.3869828204092629061477163e-2L},
        {"Poisson 300, the exact form", PoissonCount(300, 301.75L, 1000),
         2.2909767023461121594796927e+1L},
        {"Poisson 301, Stirling's", PoissonCount(301, 301.75L, 1000),
         2.2973210524417922185237578e+1L},
        {"Poisson 49 at 48.75", PoissonCount(49, 48.75L, 1000), 5.6858516039513003262843084e+1L},
        {"Poisson 0 at 0.5", PoissonCount(0, 0.5L, 2), 1.2130613194252668472075991e+0L},
        {"Poisson 12 at 3.0037109375", PoissonCount(12, 3.0037109375L, 60000),
         3.3513272081623558084205066e+0L},
        {"Gauss 49266", GaussCount(49266, 50000.125L, 223.5L, 60000),
         4.8636464779804748608919250e-1L},
        {"Gauss 50000", GaussCount(50000, 50000.125L, 223.5L, 60000),
         1.0709862724651390766877630e+2L},
        {"Gauss 49", GaussCount(49, 48.75L, 7.0625L, 1000), 5.6452047122680647829388709e+1L},
        {"Gauss 70", GaussCount(70, 48.75L, 7.0625L, 1000), 6.1105411350137985985844109e-1L},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(static_cast<double>(r.got / r.exact - 1), 0.0, 1e-18) << r.what;
}

TEST(SharedCurves, TheTablesAreTheDirectFormsFromTheMeanOutward) {
    // The walk from the value nearest the mean by exact ratios gives each
    // count as PoissonCount and GaussCount do, on both sides of the mean and
    // across the switch to Stirling's form.
    struct Case {
        RunSummary s;
        std::int32_t pointsShown;
    };
    const Case cases[] = {
        {{.N = 60000, .Mean = 50000.125L, .Std = 223.5L, .PlotLow = 49100, .PlotHigh = 50900},
         60000},
        {{.N = 1000, .Mean = 301.75L, .Std = 17.25L, .PlotLow = 230, .PlotHigh = 390}, 1000},
        {{.N = 2, .Mean = 7, .Std = kStdFloor, .PlotLow = 6, .PlotHigh = 200}, 2},
    };
    for (const Case& c : cases) {
        auto poisson = std::make_unique<CurveArray>();
        auto gauss = std::make_unique<CurveArray>();
        ComputeReferenceCurves(c.s, c.pointsShown, *poisson, *gauss);
        for (std::int32_t k = c.s.PlotLow; k <= c.s.PlotHigh; ++k) {
            const long double p = PoissonCount(k, c.s.Mean, c.s.N);
            const long double g = GaussCount(k, c.s.Mean, c.s.Std, c.pointsShown);
            EXPECT_NEAR(static_cast<double>((*poisson)[k] / p - 1), 0.0, 1e-18) << k;
            if (g == 0)
                EXPECT_EQ((*gauss)[k], 0.0L) << k;
            else
                EXPECT_NEAR(static_cast<double>((*gauss)[k] / g - 1), 0.0, 1e-18) << k;
        }
    }
}
