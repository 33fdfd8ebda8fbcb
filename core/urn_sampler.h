// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drawing Poisson values from a weighted urn: about 64000 slots in which each
// value k fills Round(64000 * P(X = k)) consecutive slots, smallest k first.

#include <array>
#include <cstdint>

#include "core/extended.h"
#include "core/run_data.h"

namespace velmarine {

// Fixed values of the algorithm.
inline constexpr std::int32_t kExactLast = 200;       // last k from the exact formula
inline constexpr std::int32_t kUrnValueLast = 60000;  // last k that can enter the urn
inline constexpr Extended kUrnScale = 64000;          // probabilities are scaled by this
inline constexpr std::int32_t kSlotLast = 64000;      // picks land in slots 1..64000

// exp(exponent * ln base), for base > 0. Exponent 0 gives exactly 1.
Extended Puissance(Extended base, Extended exponent);

// 64000 * P(X = k) for the Poisson law of mean lambda, k in 0..60000: the
// exact formula up to k = 200, Stirling's form above. Every urn is built from
// these values, so the fast and the full builds agree bit for bit.
Extended ScaledProbability(std::int32_t k, std::int32_t lambda);

using ProbTable = std::array<Extended, kTableSize>;

struct Urn {
    // Slots 1..m hold values; slot 0 is never used. Slots m+1..64000 hold
    // kEmptySlot, which every bounds test rejects, so a pick there draws again.
    // Singular: Qt defines "slots" as a macro, and the window includes this header.
    std::array<std::int32_t, kTableSize> slot{};
    std::int32_t m = 0;
};
inline constexpr std::int32_t kEmptySlot = -1;

// Builds the urn of mean lambda (1..50000). Only the values near lambda whose
// scaled probability can round to a slot are evaluated.
void BuildUrn(std::int32_t lambda, Urn& urn);

// The straightforward build: evaluates every k in 0..60000 into probs, then
// fills the urn. About a hundred times slower; kept as the reference that
// BuildUrn must match exactly.
void BuildUrnFull(std::int32_t lambda, Urn& urn, ProbTable& probs);

struct SamplerBounds {
    std::int32_t lo;
    std::int32_t hi;
};
// lo = Round(lambda - 5 sqrt(lambda)) raised to 0; hi = Round(lambda + 7 sqrt(lambda)),
// or Round(lambda + 9 sqrt(lambda)) when lambda < 3. Values outside are drawn again.
SamplerBounds SamplerBoundsFor(std::int32_t lambda);

// Slot picked by a 48-bit uniform integer r: Round(U * 63999) + 1 with
// U = r / 2^48 in [0, 1), computed exactly (ties to even). Slots 1 and 64000
// are picked half as often as the others.
std::int32_t SlotFromUniform(std::uint64_t r48);

// A seed from the high-resolution time of day, for runs that must differ.
// Successive calls in one process never return the same seed unless more than
// 4.29 s (2^32 ns) separate them, and even then only by chance (1 in 2^32).
std::uint32_t ClockSeed();

// What a draw reports besides its values.
struct UrnDraw {
    std::uint32_t seed = 0;  // replays the draw
    // Picks drawn again. Every value in the urn lies within the bounds, so
    // these are the picks that landed on an empty slot above m.
    std::int64_t redraws = 0;
};

// Draws count (1..60000) values of the Poisson law of mean lambda (1..50000)
// into target[1..count] and zeroes target[0] and target[count+1..64000]. The
// same lambda, count and seed give the same values, bit for bit.
UrnDraw TirageUrne(std::int32_t lambda, std::int32_t count, SampleArray& target,
                   std::uint32_t seed);

// The same draw from an urn already built for lambda (BuildUrn), for many
// draws at one mean: the same values as TirageUrne's, bit for bit.
UrnDraw DrawFromUrn(const Urn& urn, std::int32_t lambda, std::int32_t count, SampleArray& target,
                    std::uint32_t seed);

// The same draw seeded from ClockSeed() at every call; its seed replays it
// through the seeded overload.
UrnDraw TirageUrne(std::int32_t lambda, std::int32_t count, SampleArray& target);

}  // namespace velmarine
