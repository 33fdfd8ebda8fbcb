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

// ln k!, to the last place of binary128: the product up to 1700, above it
// Stirling's series to the term in 1/k^9 (the next is below 1e-38 there).
Quad LogFactorial(std::int32_t k) {
    if (k <= 1700) {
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

// The Poisson law of mean mu > 0 over lo..hi, mu -/+ 14 sqrt(mu) and more:
// beyond, each side holds less than exp(-98) of it. P(X = k) comes from its
// value at the mode and the exact ratio P(k + 1) = P(k) mu / (k + 1); the
// tails are running sums of it from either end.
struct LawTable {
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    std::vector<Quad> p, lower, upper;  // by k - lo

    explicit LawTable(Quad mu) {
        const auto mode = static_cast<std::int32_t>(mu);  // floor, mu > 0
        const auto width = static_cast<std::int32_t>(14 * std::sqrt(static_cast<double>(mu))) + 60;
        lo = std::max(0, mode - width);
        hi = mode + width;
        const auto size = static_cast<std::size_t>(hi - lo + 1);
        p.assign(size, 0);
        const Quad atMode = QuadExp(mode * QuadLog(mu) - mu - LogFactorial(mode));
        p[static_cast<std::size_t>(mode - lo)] = atMode;
        for (std::int32_t k = mode; k < hi; ++k)
            p[static_cast<std::size_t>(k + 1 - lo)] =
                p[static_cast<std::size_t>(k - lo)] * mu / (k + 1);
        for (std::int32_t k = mode; k > lo; --k)
            p[static_cast<std::size_t>(k - 1 - lo)] = p[static_cast<std::size_t>(k - lo)] * k / mu;
        lower.assign(size, 0);
        upper.assign(size, 0);
        Quad sum = 0;
        for (std::size_t i = 0; i < size; ++i) lower[i] = sum += p[i];
        sum = 0;
        for (std::size_t i = size; i-- > 0;) upper[i] = sum += p[i];
    }
    Quad At(std::int32_t k) const { return p[static_cast<std::size_t>(k - lo)]; }
    // P(X <= k) and P(X >= k) for k in lo..hi.
    Quad Lower(std::int32_t k) const { return lower[static_cast<std::size_t>(k - lo)]; }
    Quad Upper(std::int32_t k) const {
        return k <= 0 ? Quad(1) : upper[static_cast<std::size_t>(k - lo)];
    }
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

    // P(X = k) over lo..hi, which leaves out less than 1e-40 of the law on
    // each side, and from it every tail as a running sum: one evaluation in
    // binary128, the same on every platform, in place of a Boost tail for
    // each step of a search.
    const LawTable law(static_cast<Quad>(mu));
    // a: the smallest k whose lower tail expects 5; b: the largest whose
    // upper tail does, both within 0..60000.
    std::int32_t a = law.lo;
    while (a < law.hi && a < kValueLast && !enough(law.Lower(a))) ++a;
    std::int32_t b = std::min(law.hi, kValueLast);
    while (b > law.lo && !enough(law.Upper(b))) --b;
    if (b - a < 2) return {};  // no value between the tails: two classes at most

    const auto expected = [&](Quad mass) { return QuadToExtended(total * mass); };
    std::vector<FitClass> low{{0, a, expected(law.Lower(a))}};
    std::vector<FitClass> high{{b, kOpenEnd, expected(law.Upper(b))}};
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
