// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Poisson probabilities computed independently of the core, from lgammal,
// for tests that check the core's own evaluations against them.

#include <cmath>
#include <cstdint>

namespace velmarine::reference {

// ln P(X = k) for the Poisson law of mean mu > 0.
inline long double PoissonLogProbability(std::int32_t k, long double mu) {
    const long double kk = k;
    return kk * logl(mu) - mu - lgammal(kk + 1);
}

inline long double PoissonProbability(std::int32_t k, long double mu) {
    return expl(PoissonLogProbability(k, mu));
}

// Stirling's form of k! without its correction terms, as the core uses it
// above its exact range, overstates P(X = k) by about exp(1/(12k)). Tests
// comparing a Stirling value with the exact law allow this much.
inline long double StirlingExcess(std::int32_t k) { return 1.0L / (12.0L * k); }

}  // namespace velmarine::reference
