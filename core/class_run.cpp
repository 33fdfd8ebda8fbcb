// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/class_run.h"

#include <algorithm>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>

#include "core/boost_math_policy.h"
#include "core/process.h"

namespace velmarine {
namespace {

std::uint64_t Fnv1a64(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

// Wellons's lowbias32: each step is invertible, so the whole is a bijection.
std::uint32_t LowBias32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The last total worth looking at: the law of the total lies far below it.
std::int64_t LastTotal(Extended mean) {
    return static_cast<std::int64_t>(mean + 60 * std::sqrt(mean) + 100);
}

// The p-quantile of the gamma law of shape a (scale 1), in double: Boost's
// own below kLargeShape. Above, Boost's takes a dozen evaluations of the
// incomplete gamma function, each long for a large shape (a class's totals
// reach 3·10⁹); Wilson and Hilferty's cube of the normal quantile z is
// within 2·10⁻⁸ of it, relative, and its error falls as a^(-3/2): one Newton
// step on the incomplete gamma function brings it to a double's precision,
// and from kHugeShape on, where it is within 2·10⁻¹³ already, a thousand
// times less than the last digit the intervals show, it needs none.
constexpr double kLargeShape = 1e4;
constexpr double kHugeShape = 1e7;
double GammaQuantile(double a, double p, double z) {
    if (a < kLargeShape) return boost::math::gamma_p_inv(a, p, QuietDoublePolicy());
    const double c = 1 - 1 / (9 * a) + z / (3 * std::sqrt(a));
    double x = a * c * c * c;
    if (a < kHugeShape) {
        const double slope = boost::math::gamma_p_derivative(a, x, QuietDoublePolicy());
        if (slope > 0) x -= (boost::math::gamma_p(a, x, QuietDoublePolicy()) - p) / slope;
    }
    return x;
}
// The standard normal's quantiles at 0.025 and 0.975.
constexpr double kNormalLow = -1.959963984540054;

}  // namespace

std::uint32_t PupilSeed(std::string_view code, std::int32_t pupil) {
    const auto base = static_cast<std::uint32_t>(SplitMix64Mix(Fnv1a64(code)) >> 32);
    return LowBias32(base + static_cast<std::uint32_t>(pupil));
}

MeanInterval ClassInterval(IntervalKind kind, std::int64_t total, std::int32_t n) {
    MeanInterval m;
    if (n < 1 || total < 0) return m;
    if (kind == IntervalKind::Exact) {
        // Garwood's ends, as PoissonMeanInterval, in double: a class takes two
        // thousand of them, up to totals of 3·10⁹. chi2(q; 2s) / 2n is the
        // gamma law's q-quantile of shape s, over n.
        const double s = static_cast<double>(total);
        if (total > 0) m.Low = GammaQuantile(s, 0.025, kNormalLow) / n;
        m.High = GammaQuantile(s + 1, 0.975, -kNormalLow) / n;
        return m;
    }
    const Extended mean = static_cast<Extended>(total) / n;
    const Extended half = 1.96L * std::sqrt(mean / n);
    m.Low = std::max<Extended>(0, mean - half);
    m.High = mean + half;
    return m;
}

bool IntervalHolds(const MeanInterval& interval, Extended lambda) {
    return interval.Low <= lambda && lambda <= interval.High;
}

Extended ExactCoverage(IntervalKind kind, std::int32_t lambda, std::int32_t n) {
    if (lambda < 1 || n < 1) return 0;
    const Extended mean = static_cast<Extended>(lambda) * n;
    const std::int64_t last = LastTotal(mean);
    // Both ends of an interval grow with the total: the totals whose high
    // end reaches λ begin at `first`, those whose low end stays at or below
    // it end at `final`.
    std::int64_t lo = 0, hi = last;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (ClassInterval(kind, mid, n).High >= lambda)
            hi = mid;
        else
            lo = mid + 1;
    }
    const std::int64_t first = lo;
    lo = 0;
    hi = last;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo + 1) / 2;
        if (ClassInterval(kind, mid, n).Low <= lambda)
            lo = mid;
        else
            hi = mid - 1;
    }
    const std::int64_t final = lo;
    if (first > final) return 0;
    // In double: four decimals are shown, and Extended is binary128 in
    // software on the page, where a tail of a law of mean 3·10⁹ took a second.
    using Law = boost::math::poisson_distribution<double, QuietDoublePolicy>;
    const Law law(static_cast<double>(mean));
    // The two tails left out, each from its own side, keep their digits.
    const double below = first > 0 ? boost::math::cdf(law, static_cast<double>(first - 1)) : 0.0;
    const double above = boost::math::cdf(boost::math::complement(law, static_cast<double>(final)));
    const Extended coverage = 1 - static_cast<Extended>(below) - static_cast<Extended>(above);
    return std::isfinite(coverage) ? std::clamp<Extended>(coverage, 0, 1) : Extended(0);
}

ClassDraw::ClassDraw(std::string_view code, std::int32_t pupils, std::int32_t lambda,
                     std::int32_t n)
    : code_(code),
      pupils_(std::clamp(pupils, 1, kClassPupilsLast)),
      lambda_(std::clamp(lambda, 1, 50000)),
      n_(std::clamp(n, 1, kValueLast)),
      urn_(std::make_unique<Urn>()),
      tally_(std::make_unique<HistogramArray>()),
      values_(std::make_unique<SampleArray>()) {
    runs_.reserve(static_cast<std::size_t>(pupils_));
    BuildUrn(lambda_, *urn_);
}

bool ClassDraw::Step(std::int64_t values) {
    std::int64_t drawn = 0;
    while (!Done() && (drawn == 0 || drawn + n_ <= values)) {
        PupilRun run;
        run.pupil = Drawn() + 1;
        run.seed = PupilSeed(code_, run.pupil);
        DrawFromUrn(*urn_, lambda_, n_, *values_, run.seed);
        HistogramArray& tally = *tally_;
        std::int64_t total = 0;
        for (std::int32_t i = 1; i <= n_; ++i) {
            const std::int32_t v = (*values_)[static_cast<std::size_t>(i)];
            total += v;
            ++tally[static_cast<std::size_t>(v)];
        }
        run.total = total;
        runs_.push_back(run);
        drawn += n_;
    }
    return !Done();
}

}  // namespace velmarine
