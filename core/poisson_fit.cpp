// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/poisson_fit.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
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

// A double-double number hi + lo with |lo| <= ulp(hi) / 2: about 106 bits
// from correctly rounded double operations alone, ten times faster than
// emulated binary128. This file is built without fused multiply-add
// contraction, so that every platform rounds each step alike.
struct Double2 {
    double hi = 0;
    double lo = 0;
};

Double2 TwoSum(double a, double b) {
    const double s = a + b;
    const double v = s - a;
    return {s, (a - (s - v)) + (b - v)};
}

Double2 FastTwoSum(double a, double b) {  // |a| >= |b|
    const double s = a + b;
    return {s, b - (s - a)};
}

// a b exactly, as p + e: Veltkamp's split and Dekker's product.
Double2 TwoProduct(double a, double b) {
    const auto split = [](double x, double& high, double& low) {
        const double t = 134217729.0 * x;  // 2^27 + 1
        high = t - (t - x);
        low = x - high;
    };
    double ah = 0, al = 0, bh = 0, bl = 0;
    split(a, ah, al);
    split(b, bh, bl);
    const double p = a * b;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

Double2 Add(Double2 a, Double2 b) {
    Double2 s = TwoSum(a.hi, b.hi);
    const Double2 t = TwoSum(a.lo, b.lo);
    s = FastTwoSum(s.hi, s.lo + t.hi);
    return FastTwoSum(s.hi, s.lo + t.lo);
}

Double2 Multiply(Double2 a, Double2 b) {
    const Double2 p = TwoProduct(a.hi, b.hi);
    return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

Double2 Multiply(Double2 a, double b) {
    const Double2 p = TwoProduct(a.hi, b);
    return FastTwoSum(p.hi, p.lo + a.lo * b);
}

Double2 Divide(Double2 a, double b) {
    const double q = a.hi / b;
    const Double2 p = TwoProduct(q, b);
    return FastTwoSum(q, (((a.hi - p.hi) - p.lo) + a.lo) / b);
}

// x as the nearest double and the double nearest what is left: exact for
// an Extended (64 bits), within 2^-106 for binary128.
template <typename Real>
Double2 ToDouble2(Real x) {
    const double high = static_cast<double>(x);
    return {high, static_cast<double>(x - high)};
}

Double2 Divide(Double2 a, Double2 b) {
    const double q = a.hi / b.hi;
    const Double2 r = Add(a, Multiply(b, -q));
    return FastTwoSum(q, r.hi / b.hi);
}

// hi + lo rounded once to the x87 significand: the same number everywhere.
Extended ToExtended(Double2 x) {
#if LDBL_MANT_DIG == 64
    return static_cast<Extended>(x.hi) + static_cast<Extended>(x.lo);
#else
    return QuadToExtended(static_cast<Quad>(x.hi) + static_cast<Quad>(x.lo));
#endif
}

// n x >= 5, on the normalised pair. The walks ask it of every value, and
// mostly far from 5: hi n, within a few units of the last place of n x,
// settles those without the exact product.
bool Enough(Double2 x, std::int32_t n) {
    const double rough = x.hi * n;
    if (rough < 4.999999) return false;
    if (rough > 5.000001) return true;
    const Double2 e = Multiply(x, static_cast<double>(n));
    const double five = static_cast<double>(kFitMinExpected);
    return e.hi > five || (e.hi == five && e.lo >= 0);
}

// P(X = k) of the Poisson law of mean mu > 0 over lo..hi, mu -/+ 11 sqrt(mu)
// and more: beyond, each side holds less than exp(-60) of the law, far
// below what a tail of the fit (at least 5 / 60000) can show. The value at
// the mode comes from ln k!, the others from the exact ratios P(k + 1) =
// P(k) mu / (k + 1) and P(k - 1) = P(k) k / mu.
struct LawTable {
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    std::vector<Double2> p;  // by k - lo

    explicit LawTable(Quad mu) {
        const auto mode = static_cast<std::int32_t>(mu);  // floor, mu > 0
        const auto width = static_cast<std::int32_t>(11 * std::sqrt(static_cast<double>(mu))) + 40;
        lo = std::max(0, mode - width);
        hi = mode + width;
        p.assign(static_cast<std::size_t>(hi - lo + 1), Double2{});
        const auto at = [&](std::int32_t k) -> Double2& {
            return p[static_cast<std::size_t>(k - lo)];
        };
        at(mode) = ToDouble2(QuadExp(mode * QuadLog(mu) - mu - LogFactorial(mode)));
        const Double2 mean = ToDouble2(mu);  // a 64-bit significand: exact
        const Double2 inverse = ToDouble2(1 / mu);
        // The two ratios' chains, up from the mode and down from it, in one
        // loop: each step waits on the one before it, two chains side by side
        // keep the processor busy in the other's waits.
        std::int32_t up = mode;
        std::int32_t down = mode;
        while (up < hi || down > lo) {
            if (up < hi) {
                at(up + 1) = Divide(Multiply(at(up), mean), up + 1);
                ++up;
            }
            if (down > lo) {
                at(down - 1) = Multiply(Multiply(at(down), down), inverse);
                --down;
            }
        }
    }
    Double2 At(std::int32_t k) const { return p[static_cast<std::size_t>(k - lo)]; }
};

}  // namespace

Extended ChiSquareUpperTail(Extended chi2, std::int32_t ddl) {
    if (ddl < 1 || !(chi2 > 0)) return 1;  // NaN fails chi2 > 0 too
    if (std::isinf(chi2)) return 0;
    const Extended p = bm::cdf(bm::complement(ChiSquareLaw(ddl), chi2));
    return std::isfinite(p) ? std::clamp(p, Extended{0}, Extended{1}) : 1;
}

std::vector<FitClass> PoissonFitClasses(std::int32_t n, Extended mu) {
    // A mean above the largest value cannot come from a tally; NaN fails mu
    // > 0. Fewer than 5 values cannot fill even one class.
    if (n < kFitMinExpected || !(mu > 0) || mu > kValueLast) return {};
    const double total = n;
    const auto enough = [&](Double2 probability) { return Enough(probability, n); };

    // One table of the law, the same on every platform, and every tail a
    // running sum of it, in place of a Boost tail for each step of a search.
    const LawTable law(static_cast<Quad>(mu));
    // a: the smallest k whose lower tail P(X <= k) expects 5; b: the largest
    // whose upper tail P(X >= k) does, both within 0..60000. The tails are
    // summed from the table's ends inward.
    std::int32_t a = law.lo;
    Double2 lower = law.At(a);
    std::int32_t b = std::min(law.hi, kValueLast);
    Double2 upper;
    for (std::int32_t k = law.hi; k >= b; --k) upper = Add(upper, law.At(k));
    // The two sums are independent, so they go side by side, as the table's chains do.
    bool lowerGrows = true;
    bool upperGrows = true;
    while (lowerGrows || upperGrows) {
        if (lowerGrows) {
            lowerGrows = a < law.hi && a < kValueLast && !enough(lower);
            if (lowerGrows) lower = Add(lower, law.At(++a));
        }
        if (upperGrows) {
            upperGrows = b > law.lo && !enough(upper);
            if (upperGrows) upper = Add(upper, law.At(--b));
        }
    }
    if (b - a < 2) return {};  // no value between the tails: two classes at most

    const auto expected = [&](Double2 mass) { return ToExtended(Multiply(mass, total)); };
    std::vector<FitClass> low{{0, a, expected(lower)}};
    std::vector<FitClass> high{{b, kOpenEnd, expected(upper)}};
    const auto mode = static_cast<std::int32_t>(floorl(mu));
    // From the lower tail up to the mode (a + 1..k - 1), and from the upper
    // tail down to what the lower walk leaves (b - 1..k), side by side.
    const std::int32_t k = std::max(a + 1, std::min(b, mode + 1));
    std::int32_t first = a + 1;
    Double2 mass;
    std::int32_t last = b - 1;
    Double2 highMass;
    for (std::int32_t i = a + 1, j = b - 1; i < k || j >= k; ++i, --j) {
        if (i < k) {
            mass = Add(mass, law.At(i));
            if (enough(mass)) {
                low.push_back({first, i, expected(mass)});
                first = i + 1;
                mass = {};
            }
        }
        if (j >= k) {
            highMass = Add(highMass, law.At(j));
            if (enough(highMass)) {
                high.push_back({j, last, expected(highMass)});
                last = j - 1;
                highMass = {};
            }
        }
    }
    // The rest, around the mode.
    if (first <= last) {
        const Double2 rest = Add(mass, highMass);
        if (enough(rest)) {
            low.push_back({first, last, expected(rest)});
        } else {
            low.back().Last = last;
            low.back().Expected =
                ToExtended(Add(ToDouble2(low.back().Expected), Multiply(rest, total)));
        }
    }
    low.insert(low.end(), high.rbegin(), high.rend());
    if (low.size() < 3) return {};
    return low;
}

std::vector<FitClassCount> PoissonFitCounts(const HistogramArray& histogram, std::int32_t n,
                                            Extended mu) {
    const std::vector<FitClass> classes = PoissonFitClasses(n, mu);
    std::vector<FitClassCount> counts;
    counts.reserve(classes.size());
    for (const FitClass& c : classes) {
        FitClassCount row;
        row.Range = c;
        row.Observed = CountRange(histogram, c.First, std::min(c.Last, kTableLast));
        // In double-double and rounded, so that every platform adds the same numbers.
        const Double2 expected = ToDouble2(c.Expected);
        const Double2 d = Add({static_cast<double>(row.Observed), 0}, {-expected.hi, -expected.lo});
        row.Contribution = ToExtended(Divide(Multiply(d, d), expected));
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
