// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reference_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "core/urn_sampler.h"

#if __has_include(<sys/mman.h>) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace velmarine {

namespace {

// Stirling's ln k!, without correction terms, in binary128, with
// ln(2 pi k) = ln(2 pi) + ln k: one logarithm for each k.
Quad StirlingTerm(std::int32_t k) {
    static const Quad log2Pi = QuadLog(2 * QuadPi());
    const Quad kk = k;
    const Quad logK = QuadLog(kk);
    return kk * logK - kk + Quad(0.5) * (log2Pi + logK);
}

// sigma as the normal count uses it: the floor 1e-5 as binary128's own.
Quad Deviation(Extended sigma) {
    return sigma <= kStdFloor ? Quad(1) / 100000 : static_cast<Quad>(sigma);
}

// pointsShown / (sqrt(6.28318) sigma), the normal count's factor.
Quad GaussUnit(Quad sigma, std::int32_t pointsShown) {
    static const Quad root = QuadSqrt(Quad(628318) / 100000);
    return pointsShown / (root * sigma);
}

// e^-mu mu^k n / k! for k <= kPoissonExactLast.
Quad ExactCount(Quad expMinusMu, Quad power, Quad factorial, std::int32_t n) {
    return expMinusMu * (power * n) / factorial;
}

// The nearest whole number to mu inside first..last.
std::int32_t Start(Extended mu, std::int32_t first, std::int32_t last) {
    const Extended nearest = std::clamp(nearbyintl(mu), Extended(first), Extended(last));
    return nearest == nearest ? static_cast<std::int32_t>(nearest) : first;
}

// ln k! - StirlingTerm(k), Stirling's series to the term in 1/k^11: for
// k > 300 the next term is below 1e-34.
Quad StirlingError(std::int32_t k) {
    static const Quad c[] = {Quad(1) / 12,   Quad(1) / 360,  Quad(1) / 1260,
                             Quad(1) / 1680, Quad(1) / 1188, Quad(691) / 360360};
    const Quad inverse = QuadDiv(Quad(1), k);
    const Quad x = QuadMul(inverse, inverse);
    // c0 - x (c1 - x (c2 - x (c3 - x (c4 - x c5)))), a - b as a + (-b).
    const auto less = [](Quad a, Quad b) { return QuadAdd(a, -b); };
    const Quad inner = less(c[3], QuadMul(x, less(c[4], QuadMul(x, c[5]))));
    return QuadMul(inverse,
                   less(c[0], QuadMul(x, less(c[1], QuadMul(x, less(c[2], QuadMul(x, inner)))))));
}

StirlingTerms& ThreadTerms() {
    static thread_local StirlingTerms terms;
    return terms;
}

}  // namespace

Extended LNFact(std::int32_t k) {
    if (k >= kLNFactStirlingFrom) return QuadToExtended(StirlingTerm(k));
    Extended f = 1;
    for (std::int32_t i = 2; i <= k; ++i) f *= i;
    return k == 0 ? 0 : logl(f);
}

#if __has_include(<sys/mman.h>) && !defined(__EMSCRIPTEN__)
// Mapped straight from the system: its pages are zero and only those that a
// mean's window writes are ever touched. calloc would serve the table from
// the heap once the C library's threshold for mapping has risen past its
// size (the window frees its larger pictures), and clear the whole of it.
void StirlingTerms::Free::operator()(Quad* p) const { munmap(p, kTableSize * sizeof(Quad)); }

StirlingTerms::Table StirlingTerms::ZeroTable() {
    void* table = mmap(nullptr, kTableSize * sizeof(Quad), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (table == MAP_FAILED) throw std::bad_alloc();
    return Table(static_cast<Quad*>(table));
}
#else
void StirlingTerms::Free::operator()(Quad* p) const { std::free(p); }

// calloc's memory fresh from the system is already zero and is not written.
StirlingTerms::Table StirlingTerms::ZeroTable() {
    auto* table = static_cast<Quad*>(std::calloc(kTableSize, sizeof(Quad)));
    if (!table) throw std::bad_alloc();
    return Table(table);
}
#endif

Quad StirlingTerms::Term(std::int32_t k) {
    if (k <= kPoissonExactLast || k > kTableLast) return StirlingTerm(k);
    if (!terms_) terms_ = ZeroTable();
    Quad& value = terms_[static_cast<std::size_t>(k)];
    if (value == 0) value = StirlingTerm(k);
    return value;
}

namespace {

// Term(k - 1) - Term(k) = -ln k + d with d = StirlingError(k) -
// StirlingError(k - 1), about -1/(12 k^2): so the step is e^d / k, and e^d
// a short series, far cheaper than an exponential. errorBelow is
// StirlingError(k - 1), errorAt StirlingError(k).
Quad StirlingStepOf(std::int32_t k, Quad errorBelow, Quad errorAt) {
    const Quad d = QuadAdd(errorAt, -errorBelow);
    // |d| < 1e-6: the term in d^5 is below 1e-32. 1 + d (1 + d/2 (1 + d/3
    // (1 + d/4))), with d/4 and d/2 taken as the exact products by 1/4 and 1/2.
    const Quad one = 1;
    const Quad inner = QuadAdd(one, QuadMul(QuadDiv(d, 3), QuadAdd(one, QuadScale(d, -2))));
    const Quad expD = QuadAdd(one, QuadMul(d, QuadAdd(one, QuadMul(QuadScale(d, -1), inner))));
    return QuadDiv(expD, k);
}

Quad StirlingStep(std::int32_t k) {
    return StirlingStepOf(k, StirlingError(k - 1), StirlingError(k));
}

}  // namespace

Quad StirlingTerms::Step(std::int32_t k) {
    if (k <= kPoissonExactLast + 1 || k > kTableLast) return StirlingStep(k);
    if (!steps_) steps_ = ZeroTable();
    Quad& value = steps_[static_cast<std::size_t>(k)];
    if (value == 0) value = StirlingStep(k);
    return value;
}

void StirlingTerms::FillSteps(std::int32_t first, std::int32_t last) {
    first = std::max(first, kPoissonExactLast + 2);
    last = std::min(last, kTableLast);
    if (first > last) return;
    if (!steps_) steps_ = ZeroTable();
    Quad* const steps = steps_.get();
    // The series at k - 1 is carried from the step before, when that one
    // was computed here too.
    bool carried = false;
    Quad errorBelow = 0;
    for (std::int32_t k = first; k <= last; ++k) {
        Quad& value = steps[k];
        if (value != 0) {
            carried = false;
            continue;
        }
        if (!carried) errorBelow = StirlingError(k - 1);
        const Quad errorAt = StirlingError(k);
        value = StirlingStepOf(k, errorBelow, errorAt);
        errorBelow = errorAt;
        carried = true;
    }
}

Extended PoissonCount(std::int32_t k, Extended mu, std::int32_t n) {
    // ln 0 leaves both forms undefined; the law of mean 0 puts all its mass at 0.
    if (mu <= 0) return k == 0 ? Extended(n) : 0;
    const Quad m = static_cast<Quad>(mu);
    if (k <= kPoissonExactLast) {
        Quad power = 1;
        Quad factorial = 1;
        for (std::int32_t i = 1; i <= k; ++i) {
            power *= m;
            factorial *= i;
        }
        return QuadToExtended(ExactCount(QuadExp(-m), power, factorial, n));
    }
    return QuadToExtended(QuadExp(k * QuadLog(m) - m - StirlingTerm(k)) * n);
}

Extended GaussCount(std::int32_t k, Extended mu, Extended sigma, std::int32_t pointsShown) {
    const Quad m = static_cast<Quad>(mu);
    const Quad s = Deviation(sigma);
    const Quad d = k - m;
    return QuadToExtended(QuadExp(-d * d / (2 * s * s)) * GaussUnit(s, pointsShown));
}

void ComputeReferenceCurves(const RunSummary& s, std::int32_t pointsShown, CurveArray& poisson,
                            CurveArray& gauss, StirlingTerms* terms) {
    // A summary from a run always has its window inside the tables and Std at
    // or above its floor; these guards only keep any other summary in bounds
    // and free of 0 / 0.
    const std::int32_t first = std::max(s.PlotLow, 0);
    const std::int32_t last = std::min(s.PlotHigh, kTableLast);
    if (first > last) return;
    StirlingTerms& kept = terms ? *terms : ThreadTerms();
    const Extended mu = s.Mean;
    const Quad m = static_cast<Quad>(mu);

    if (!(mu > 0)) {
        for (std::int32_t k = first; k <= last; ++k) poisson[k] = PoissonCount(k, mu, s.N);
    } else {
        // The exact form, with mu^k and k! carried from one k to the next.
        const std::int32_t exactLast = std::min(last, kPoissonExactLast);
        if (first <= exactLast) {
            const Quad expMinusMu = QuadExp(-m);
            Quad power = 1;
            Quad factorial = 1;
            for (std::int32_t i = 1; i <= first; ++i) {
                power *= m;
                factorial *= i;
            }
            for (std::int32_t k = first;; ++k) {
                poisson[k] = QuadToExtended(ExactCount(expMinusMu, power, factorial, s.N));
                if (k == exactLast) break;
                power *= m;
                factorial *= k + 1;
            }
        }
        // The Stirling form, from the value nearest the mean outward.
        const std::int32_t low = std::max(first, kPoissonExactLast + 1);
        if (low <= last) {
            const Quad logMu = QuadLog(m);
            const std::int32_t start = Start(mu, low, last);
            kept.FillSteps(low + 1, last);
            const Quad atStart = QuadExp(start * logMu - m - kept.Term(start)) * s.N;
            poisson[start] = QuadToExtended(atStart);
            Quad p = atStart;
            for (std::int32_t k = start + 1; k <= last; ++k) {
                p = QuadMul(QuadMul(p, m), kept.Step(k));
                poisson[k] = QuadToExtended(p);
            }
            p = atStart;
            for (std::int32_t k = start - 1; k >= low; --k) {
                p = p / QuadMul(m, kept.Step(k + 1));
                poisson[k] = QuadToExtended(p);
            }
        }
    }

    // The normal law: g(k + 1) / g(k) = exp(-(2(k - mu) + 1) / 2 sigma^2), and
    // that ratio changes by exp(-1 / sigma^2) from one k to the next.
    const Quad sigma = Deviation(s.Std);
    const Quad twoVariances = 2 * sigma * sigma;
    const Quad unit = GaussUnit(sigma, pointsShown);
    const std::int32_t start = Start(mu, first, last);
    const Quad d = start - m;
    const Quad atStart = QuadExp(-d * d / twoVariances);
    gauss[start] = QuadToExtended(atStart * unit);
    const Quad change = QuadExp(-2 / twoVariances);
    Quad g = atStart;
    Quad ratio = QuadExp(-(2 * d + 1) / twoVariances);
    for (std::int32_t k = start + 1; k <= last; ++k) {
        g = QuadMul(g, ratio);
        gauss[k] = QuadToExtended(QuadMul(g, unit));
        ratio = QuadMul(ratio, change);
    }
    g = atStart;
    ratio = QuadExp((2 * d - 1) / twoVariances);
    for (std::int32_t k = start - 1; k >= first; --k) {
        g = QuadMul(g, ratio);
        gauss[k] = QuadToExtended(QuadMul(g, unit));
        ratio = QuadMul(ratio, change);
    }
}

}  // namespace velmarine
