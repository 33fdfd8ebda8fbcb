// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/urn_sampler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>

namespace velmarine {
namespace {

// k! for k = 0..200 as the running extended product 1 * 2 * ... * k, the
// same multiplications in the same order as building each product afresh.
const std::array<Extended, kExactLast + 1>& Factorials() {
    static const auto table = [] {
        std::array<Extended, kExactLast + 1> f{};
        Extended product = 1;
        f[0] = product;
        for (std::int32_t k = 1; k <= kExactLast; ++k) {
            product *= k;
            f[k] = product;
        }
        return f;
    }();
    return table;
}

// Writes Round(probs[k]) copies of each k in first..last into the urn, in
// ascending order, then marks the slots that no value reached.
void FillUrn(const ProbTable& probs, std::int32_t first, std::int32_t last, Urn& urn) {
    std::int32_t m = 0;
    for (std::int32_t k = first; k <= last; ++k) {
        const std::int32_t c = Round(probs[k]);
        if (c <= 0) continue;
        // The rounded counts sum to about 64000; never write past the table.
        const std::int32_t end = std::min(m + c, kTableLast);
        std::fill(urn.slot.begin() + m + 1, urn.slot.begin() + end + 1, k);
        m = end;
    }
    urn.m = m;
    if (m < kSlotLast)
        std::fill(urn.slot.begin() + m + 1, urn.slot.begin() + kSlotLast + 1, kEmptySlot);
}

// ScaledProbability with ln lambda computed by the caller, once for a whole
// urn rather than once for each of its values: the same bits, less work.
Extended ScaledProbability(std::int32_t k, Extended lam, Extended lnLam) {
    if (k <= kExactLast) {
        Extended p = Puissance(lam, k);
        p = p * expl(-lam);
        p = p / Factorials()[k];
        return p * kUrnScale;
    }
    const Extended kk = k;
    const Extended t1 = kk * lnLam - lam;
    const Extended t2 = kk * logl(kk) - kk;
    const Extended t3 = 0.5L * logl(2 * kPi * kk);
    return expl(t1 - (t2 + t3)) * kUrnScale;
}

// MurmurHash3's 32-bit finaliser: a bijection that spreads every input bit
// over the whole word, so that seeds taken nanoseconds apart look unrelated.
std::uint32_t Mix32(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

}  // namespace

Extended Puissance(Extended base, Extended exponent) { return expl(exponent * logl(base)); }

Extended ScaledProbability(std::int32_t k, std::int32_t lambda) {
    const Extended lam = lambda;
    return ScaledProbability(k, lam, logl(lam));
}

void BuildUrnFull(std::int32_t lambda, Urn& urn, ProbTable& probs) {
    std::fill(probs.begin(), probs.begin() + kClearedLast + 1, Extended{0});
    const Extended lam = lambda;
    const Extended lnLam = logl(lam);
    for (std::int32_t k = 0; k <= kUrnValueLast; ++k) probs[k] = ScaledProbability(k, lam, lnLam);
    FillUrn(probs, 0, kUrnValueLast, urn);
}

void BuildUrn(std::int32_t lambda, Urn& urn) {
    // A value enters the urn only when its scaled probability exceeds 0.5.
    // The Poisson law is unimodal with its mode at lambda, and each formula
    // decreases strictly away from it, so walking outward from lambda we may
    // stop at the first value below a threshold. The threshold 1e-3 sits 500
    // times below 0.5: in the tails, where the walk stops, neighbouring
    // values differ by a few per cent or more, while the evaluation errors
    // are about 1e-15 and the exact/Stirling switch at k = 200 moves a value
    // by 0.04 %. Nothing that rounds to a slot can lie beyond the stop.
    constexpr Extended kNegligible = 1e-3L;
    static ProbTable probs;  // only the walked window is written and read

    const Extended lam = lambda;
    const Extended lnLam = logl(lam);
    const auto enters = [&](std::int32_t k) {
        probs[k] = ScaledProbability(k, lam, lnLam);
        return probs[k] >= kNegligible;
    };
    std::int32_t last = lambda;
    while (last <= kUrnValueLast && enters(last)) ++last;
    std::int32_t first = lambda - 1;
    while (first >= 0 && enters(first)) --first;
    FillUrn(probs, first + 1, last - 1, urn);
}

SamplerBounds SamplerBoundsFor(std::int32_t lambda) {
    const Extended root = sqrtl(static_cast<Extended>(lambda));
    const std::int32_t lo = std::max(0, Round(lambda - 5 * root));
    const std::int32_t hi = Round(lambda + (lambda < 3 ? 9 : 7) * root);
    return {lo, hi};
}

std::int32_t SlotFromUniform(std::uint64_t r48) {
    // r48 * 63999 < 2^64, so U * 63999 = x / 2^48 is held exactly.
    constexpr std::uint64_t kFractionBits = 48;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << (kFractionBits - 1);
    constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
    const std::uint64_t x = (r48 & kFractionMask) * (kSlotLast - 1);
    // Adding just under one half, and one more when the whole part is odd,
    // carries into the whole part exactly when rounding to nearest, ties to
    // even, goes up (x + 2^47 stays below 2^64). No branch: on random picks it
    // would be mispredicted half of the time, a third of the draw loop's cost.
    const std::uint64_t odd = (x >> kFractionBits) & 1;
    const std::uint64_t whole = (x + (kHalf - 1) + odd) >> kFractionBits;
    return static_cast<std::int32_t>(whole) + 1;
}

std::uint32_t ClockSeed() {
    // The last reading handed out: a clock coarser than the calls, or one
    // stepped back, still never yields the same reading twice.
    static std::atomic<std::uint64_t> last{0};
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto reading = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    std::uint64_t previous = last.load(std::memory_order_relaxed);
    std::uint64_t ns;
    do {
        ns = std::max(reading, previous + 1);
    } while (!last.compare_exchange_weak(previous, ns, std::memory_order_relaxed));
    // Keep the low 32 bits whole: readings less than 2^32 ns apart then always
    // differ there, which folding in the high bits would not guarantee across
    // a 2^32 boundary. The mixer is a bijection, so they differ after it too.
    return Mix32(static_cast<std::uint32_t>(ns));
}

UrnDraw DrawFromUrn(const Urn& urn, std::int32_t lambda, std::int32_t count, SampleArray& target,
                    std::uint32_t seed) {
    std::fill(target.begin(), target.begin() + kClearedLast + 1, 0);
    std::mt19937_64 generator(seed);
    const auto [lo, hi] = SamplerBoundsFor(lambda);
    const auto pick = [&] { return urn.slot[SlotFromUniform(generator() >> 16)]; };
    std::int64_t redraws = 0;
    for (std::int32_t i = 1; i <= count; ++i) {
        std::int32_t v = pick();
        // Also rejects the empty slots above m. The count is kept on this
        // rare path only, so the common one stays a look-up and a test.
        while (v < lo || v > hi) {
            ++redraws;
            v = pick();
        }
        target[i] = v;
    }
    return {seed, redraws};
}

UrnDraw TirageUrne(std::int32_t lambda, std::int32_t count, SampleArray& target,
                   std::uint32_t seed) {
    static Urn urn;  // 260 KB: static storage, rebuilt at every call
    BuildUrn(lambda, urn);
    return DrawFromUrn(urn, lambda, count, target, seed);
}

UrnDraw TirageUrne(std::int32_t lambda, std::int32_t count, SampleArray& target) {
    return TirageUrne(lambda, count, target, ClockSeed());
}

}  // namespace velmarine
