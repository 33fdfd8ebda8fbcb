// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exact_figures.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <limits>

#include "core/quad.h"

namespace velmarine {
namespace {

// Wide enough: every product here stays below 2^150 for the sums of a run.
using cpp_int = boost::multiprecision::int256_t;

constexpr std::uint64_t kLowest = 100'000'000'000'000;  // 10^14
constexpr std::uint64_t kBeyond = 10 * kLowest;         // 10^15

cpp_int Power10(int n) {
    cpp_int p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// The digits of a value v > 0 written by scaled(k), which gives floor(v 10^k)
// and whether v 10^k lies at or above the midpoint after it. The first
// guess of k comes from the magnitude in double; the loop corrects it.
template <typename Scaled>
Decimal15 Round15(double magnitude, Scaled scaled) {
    int k = 14 - static_cast<int>(std::floor(std::log10(magnitude)));
    for (int guard = 0; guard < 8; ++guard) {
        bool upper = false;
        const cpp_int q = scaled(k, upper);
        if (q >= kBeyond) {
            --k;
        } else if (q < kLowest) {
            ++k;
        } else {
            auto digits = static_cast<std::uint64_t>(q);
            if (upper) ++digits;
            if (digits == kBeyond) {
                digits = kLowest;
                --k;
            }
            return {digits, -k};
        }
    }
    return {};  // unreachable: the guess is within one of the right k
}

}  // namespace

Decimal15 DecimalQuotient(std::uint64_t numerator, std::uint64_t denominator) {
    if (numerator == 0 || denominator == 0) return {};
    const double magnitude = static_cast<double>(numerator) / static_cast<double>(denominator);
    return Round15(magnitude, [&](int k, bool& upper) {
        cpp_int num = numerator;
        cpp_int den = denominator;
        if (k >= 0)
            num *= Power10(k);
        else
            den *= Power10(-k);
        const cpp_int q = num / den;
        const cpp_int rest = num - q * den;
        upper = 2 * rest >= den;
        return q;
    });
}

namespace {

// sqrt(radicand) / denominator, for radicand >= 0 and denominator > 0.
Decimal15 RootQuotient(const cpp_int& radicand, std::uint64_t denominator) {
    if (radicand <= 0 || denominator == 0) return {};
    const double magnitude =
        std::sqrt(radicand.convert_to<double>()) / static_cast<double>(denominator);
    return Round15(magnitude, [&](int k, bool& upper) {
        // floor(sqrt(x)) = isqrt(floor(x)) for the real x = radicand 10^2k / d^2.
        cpp_int num = radicand;
        cpp_int den = cpp_int(denominator) * denominator;
        if (k >= 0)
            num *= Power10(2 * k);
        else
            den *= Power10(-2 * k);
        const cpp_int q = boost::multiprecision::sqrt(cpp_int(num / den));
        // sqrt(x) >= q + 1/2 exactly when 4 num >= (2q + 1)^2 den.
        const cpp_int twice = 2 * q + 1;
        upper = 4 * num >= twice * twice * den;
        return q;
    });
}

// count squares - sum^2, never negative for the sums of real values.
cpp_int Spread(std::int64_t count, std::int64_t sum, std::int64_t squares) {
    const cpp_int d = cpp_int(count) * squares - cpp_int(sum) * sum;
    return d > 0 ? d : cpp_int(0);
}

}  // namespace

Decimal15 DecimalRoot(std::uint64_t radicand) { return RootQuotient(radicand, 1); }

Decimal15 DecimalDeviation(std::int64_t count, std::int64_t sum, std::int64_t squares) {
    if (count <= 0) return {};
    return RootQuotient(Spread(count, sum, squares), static_cast<std::uint64_t>(count));
}

Extended ExtendedMean(std::int64_t count, std::int64_t sum) {
    if (count <= 0) return 0;
    return QuadToExtended(static_cast<Quad>(sum) / static_cast<Quad>(count));
}

Extended ExtendedDeviation(std::int64_t count, std::int64_t sum, std::int64_t squares) {
    if (count <= 0) return 0;
    const cpp_int d = Spread(count, sum, squares);
    if (d == 0) return 0;
    // Below 2^113, so exact in binary128.
    const auto high = static_cast<std::uint64_t>(d >> 64);
    const auto low = static_cast<std::uint64_t>(d & std::numeric_limits<std::uint64_t>::max());
    const Quad radicand = static_cast<Quad>(high) * 18446744073709551616.0 + static_cast<Quad>(low);
    return QuadToExtended(QuadSqrt(radicand) / static_cast<Quad>(count));
}

}  // namespace velmarine
