// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Chi-square goodness of fit of a run's tally to the Poisson law of its
// experimental mean, the law that the Poisson curve draws.

#include <cstdint>
#include <limits>
#include <vector>

#include "core/extended.h"
#include "core/run_data.h"

namespace velmarine {

// Smallest expected count of a class.
inline constexpr Extended kFitMinExpected = 5;

struct PoissonFit {
    bool Computable = false;  // when false every other field is 0
    Extended ChiSquare = 0;
    std::int32_t Ddl = 0;  // Classes - 2: the mean is estimated from the sample
    Extended P = 0;        // upper tail of the chi-square law at ChiSquare
    std::int32_t Classes = 0;
    // The lowest class holds every k <= LowLast, the highest every k >=
    // HighFirst.
    std::int32_t LowLast = 0;
    std::int32_t HighFirst = 0;
};

// One class of the fit: the values First..Last (Last = kOpenEnd for the
// upper tail) and the count n P(First <= X <= Last) that the law expects.
struct FitClass {
    std::int32_t First = 0;
    std::int32_t Last = 0;
    Extended Expected = 0;
};
inline constexpr std::int32_t kOpenEnd = std::numeric_limits<std::int32_t>::max();

// The classes of the fit of n values to the Poisson law of mean mu, lowest
// first; empty when fewer than 3 would remain, for mu outside (0, 60000] and
// for n < 5. The lowest class [0, a] and the highest [b, infinity) are the
// shortest tails that expect 5 or more. Between them, classes are formed
// from each tail inward toward the mode: consecutive values join a class
// until it expects 5 or more. What is left at the mode is a class of its own
// when it expects 5, else it joins the class below it. So a narrow law keeps
// most values as classes of their own, and a wide one (mu = 50000 at
// n = 1000, where no value alone expects 5) still gets classes of a few values.
std::vector<FitClass> PoissonFitClasses(std::int32_t n, Extended mu);

// P(chi-square with ddl degrees of freedom >= chi2). chi2 <= 0 gives 1,
// +infinity 0; outside the law's domain (ddl < 1, NaN) it gives 1, never NaN.
Extended ChiSquareUpperTail(Extended chi2, std::int32_t ddl);

// A class of the fit with what the tally put in it: the observed count O
// and the class's share (O - E)^2 / E of the chi-square.
struct FitClassCount {
    FitClass Range;
    std::int64_t Observed = 0;
    Extended Contribution = 0;
};

// The classes of PoissonFitClasses(n, mu) with histogram's counts in them,
// lowest first; empty when there are no classes. FitPoisson's chi-square is
// the sum of the contributions in this order.
std::vector<FitClassCount> PoissonFitCounts(const HistogramArray& histogram, std::int32_t n,
                                            Extended mu);

// Fits histogram (n tallied values in 0..60000) to the Poisson law of mean
// mu over the classes above. Not computable when there are none.
PoissonFit FitPoisson(const HistogramArray& histogram, std::int32_t n, Extended mu);

}  // namespace velmarine
