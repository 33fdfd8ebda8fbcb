// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The law of rare events: Y ~ B(n, λ/n), the number of successes in n trials
// of probability λ/n, tends to the Poisson law P(λ) as n grows. Its
// probabilities, its total-variation distance to P(λ), and the Barbour–Hall
// bound on that distance.

#include <cstdint>

#include "core/extended.h"

namespace velmarine {

// The largest number of trials the functions below accept.
inline constexpr std::int64_t kBinomialTrialsLast = 1000000000;

// True for the pairs the functions below accept: lambda in (0, 60000] (as
// for the Poisson law) and n a whole number from lambda to kBinomialTrialsLast.
bool BinomialLimitDomain(std::int64_t n, Extended lambda);

// P(Y = k) for Y ~ B(n, lambda/n), from Boost.Math; 0 for k outside 0..n
// and for a pair outside the domain.
Extended BinomialPmf(std::int64_t k, std::int64_t n, Extended lambda);

// ½ Σ_k |P(Y = k) − P(X = k)| over every k ≥ 0, X ~ P(lambda), the mass of X
// beyond n included; 0 outside the domain. The sum runs over the values
// where either law has mass above about 1e-40 and takes the rest from the
// laws' tails. Each difference is P(X = k)·(B/P − 1), the ratio from its
// logarithm, which keeps its digits at n = 10^9 where the two probabilities
// agree to nine digits.
Extended BinomialPoissonDistance(std::int64_t n, Extended lambda);

// The Barbour–Hall bound on that distance, (1 − e^(−λ))·λ/n; 0 outside the
// domain.
Extended BarbourHallBound(std::int64_t n, Extended lambda);

}  // namespace velmarine
