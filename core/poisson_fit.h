// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Chi-square goodness of fit of a run's tally to the Poisson law of its
// experimental mean, the law that the Poisson curve draws.

#include <cstdint>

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
    // HighFirst; each k in between is a class of its own.
    std::int32_t LowLast = 0;
    std::int32_t HighFirst = 0;
};

// P(chi-square with ddl degrees of freedom >= chi2). chi2 <= 0 gives 1,
// +infinity 0; outside the law's domain (ddl < 1, NaN) it gives 1, never NaN.
Extended ChiSquareUpperTail(Extended chi2, std::int32_t ddl);

// Fits histogram (n tallied values in 0..60000) to the Poisson law of mean mu.
// Classes are merged from each tail inward: the lowest class [0, a] and the
// highest [b, infinity) take the whole tails, and each grows inward while its
// own expected count, or that of the single value next to it, is below 5, so
// every class expects at least 5. When the two tails meet, fewer than 3
// classes remain: a law too narrow or too wide for n, where no single value
// expects 5 (n / sqrt(2 pi mu) < 5, so mu above about n^2 / 157). Not
// computable then, for mu = 0 or mu outside (0, 60000], and for n < 1.
PoissonFit FitPoisson(const HistogramArray& histogram, std::int32_t n, Extended mu);

}  // namespace velmarine
