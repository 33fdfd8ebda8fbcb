// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/poisson_fit.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <cmath>
#include <vector>

#include "core/boost_math_policy.h"
#include "core/quad.h"

namespace velmarine {
namespace {

namespace bm = boost::math;

// The inputs are checked first and the results tested.
using ChiSquareLaw = bm::chi_squared_distribution<Extended, QuietMathPolicy>;

// histogram[first..last], cut to the table.
std::int64_t CountRange(const HistogramArray& histogram, std::int32_t first, std::int32_t last) {
    first = std::max(first, 0);
    last = std::min(last, kTableLast);
    std::int64_t sum = 0;
    for (std::int32_t k = first; k <= last; ++k) sum += histogram[k];
    return sum;
}

// ln k!: the product up to 300, above it Stirling's series to the term in
// 1/k^9 (the next is below 1e-30 there).
Quad LogFactorial(std::int32_t k) {
    if (k <= 300) {
        Quad f = 1;
        for (std::int32_t i = 2; i <= k; ++i) f *= i;
        return QuadLog(f);
    }
    const Quad kk = k;
    const Quad inverse = 1 / kk;
    const Quad inverse2 = inverse * inverse;
    const Quad series =
        inverse *
        (Quad(1) / 12 -
         inverse2 * (Quad(1) / 360 -
                     inverse2 * (Quad(1) / 1260 -
                                 inverse2 * (Quad(1) / 1680 - inverse2 * (Quad(1) / 1188)))));
    return kk * QuadLog(kk) - kk + QuadLog(2 * QuadPi() * kk) / 2 + series;
}

// P(X = k) of the Poisson law of mean mu > 0 over lo..hi, mu -/+ 11 sqrt(mu)
// and more: beyond, each side holds less than exp(-60) of the law, far
// below what a tail of the fit (at least 5 / 60000) can show. The top value
// comes from ln k!, the others from the exact ratio P(k - 1) = P(k) k / mu:
// two products a value, no quotient.
struct LawTable {
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    std::vector<Quad> p;  // by k - lo

    explicit LawTable(Quad mu) {
        const auto mode = static_cast<std::int32_t>(mu);  // floor, mu > 0
        const auto width = static_cast<std::int32_t>(11 * std::sqrt(static_cast<double>(mu))) + 40;
        lo = std::max(0, mode - width);
        hi = mode + width;
        p.assign(static_cast<std::size_t>(hi - lo + 1), 0);
        Quad value = QuadExp(hi * QuadLog(mu) - mu - LogFactorial(hi));
        const Quad inverse = 1 / mu;
        for (std::int32_t k = hi;; --k) {
            p[static_cast<std::size_t>(k - lo)] = value;
            if (k == lo) break;
            value *= k * inverse;
        }
    }
    Quad At(std::int32_t k) const { return p[static_cast<std::size_t>(k - lo)]; }
};

}  // namespace

Extended ChiSquareUpperTail(Extended chi2, std::int32_t ddl) {
    if (ddl < 1 || !(chi2 > 0)) return 1;  // NaN fails chi2 > 0 too
    if (std::isinf(chi2)) return 0;
    const Extended p = bm::cdf(bm::complement(ChiSquareLaw(ddl), chi2));
    return std::isfinite(p) ? std::clamp(p, Extended{0}, Extended{1}) : 1;
}

std::vector<FitClass> PoissonFitClasses(std::int32_t n, Extended mu) {
    // A mean above the largest value cannot come from a tally; NaN fails mu > 0.
    if (n < 1 || !(mu > 0) || mu > kValueLast) return {};
    const Quad total = n;
    const auto enough = [&](Quad probability) { return total * probability >= kFitMinExpected; };
    if (!enough(1)) return {};

    // One table of the law in binary128, the same on every platform, and
    // every tail a running sum of it, in place of a Boost tail for each step
    // of a search.
    const LawTable law(static_cast<Quad>(mu));
    // a: the smallest k whose lower tail P(X <= k) expects 5; b: the largest
    // whose upper tail P(X >= k) does, both within 0..60000. The tails are
    // summed from the table's ends inward.
    std::int32_t a = law.lo;
    Quad lower = law.At(a);
    while (a < law.hi && a < kValueLast && !enough(lower)) lower += law.At(++a);
    std::int32_t b = std::min(law.hi, kValueLast);
    Quad upper = 0;
    for (std::int32_t k = law.hi; k >= b; --k) upper += law.At(k);
    while (b > law.lo && !enough(upper)) upper += law.At(--b);
    if (b - a < 2) return {};  // no value between the tails: two classes at most

    const auto expected = [&](Quad mass) { return QuadToExtended(total * mass); };
    std::vector<FitClass> low{{0, a, expected(lower)}};
    std::vector<FitClass> high{{b, kOpenEnd, expected(upper)}};
    const auto mode = static_cast<std::int32_t>(floorl(mu));
    // From the lower tail up to the mode.
    std::int32_t first = a + 1;
    Quad mass = 0;
    std::int32_t k = a + 1;
    for (; k < b && k <= mode; ++k) {
        mass += law.At(k);
        if (enough(mass)) {
            low.push_back({first, k, expected(mass)});
            first = k + 1;
            mass = 0;
        }
    }
    // From the upper tail down to what the lower walk left.
    std::int32_t last = b - 1;
    Quad highMass = 0;
    for (std::int32_t j = b - 1; j >= k; --j) {
        highMass += law.At(j);
        if (enough(highMass)) {
            high.push_back({j, last, expected(highMass)});
            last = j - 1;
            highMass = 0;
        }
    }
    // The rest, around the mode.
    if (first <= last) {
        const Quad rest = mass + highMass;
        if (enough(rest)) {
            low.push_back({first, last, expected(rest)});
        } else {
            low.back().Last = last;
            low.back().Expected =
                QuadToExtended(static_cast<Quad>(low.back().Expected) + total * rest);
        }
    }
    low.insert(low.end(), high.rbegin(), high.rend());
    if (low.size() < 3) return {};
    return low;
}

std::vector<FitClassCount> PoissonFitCounts(const HistogramArray& histogram, std::int32_t n,
                                            Extended mu) {
    std::vector<FitClassCount> counts;
    for (const FitClass& c : PoissonFitClasses(n, mu)) {
        FitClassCount row;
        row.Range = c;
        row.Observed = CountRange(histogram, c.First, std::min(c.Last, kTableLast));
        // In binary128 and rounded, so that every platform adds the same numbers.
        const Quad expected = static_cast<Quad>(c.Expected);
        const Quad d = static_cast<Quad>(row.Observed) - expected;
        row.Contribution = QuadToExtended(d * d / expected);
        counts.push_back(row);
    }
    return counts;
}

PoissonFit FitPoisson(const HistogramArray& histogram, std::int32_t n, Extended mu) {
    const std::vector<FitClassCount> classes = PoissonFitCounts(histogram, n, mu);
    if (classes.empty()) return {};

    Extended chi2 = 0;
    for (const FitClassCount& c : classes) chi2 += c.Contribution;
    if (!std::isfinite(chi2)) return {};

    PoissonFit fit;
    fit.Computable = true;
    fit.Classes = static_cast<std::int32_t>(classes.size());
    fit.Ddl = fit.Classes - 2;
    fit.ChiSquare = chi2;
    fit.P = ChiSquareUpperTail(chi2, fit.Ddl);
    fit.LowLast = classes.front().Range.Last;
    fit.HighFirst = classes.back().Range.First;
    return fit;
}

}  // namespace velmarine
