// SPDX-License-Identifier: GPL-3.0-or-later
// expl and logl (with log1pl, expm1l and powl, which Boost.Math calls for the
// goodness-of-fit test) to the full precision of IEEE binary128, for the
// WebAssembly build only. There long double is binary128, but the C library
// that emscripten links computes these through double, which moves the
// rounded counts of some urns and sends Boost's Poisson tails astray. Defining
// them here takes the place of the library's at link time; the native builds
// never compile this file and keep their C library's. expl and logl are the
// core's own QuadExp and QuadLog, accurate to about two units in the last
// place over the range the core uses, which keeps every urn equal to those of
// the x87 and arm64 builds.

#include <cmath>
#include <limits>

#include "core/quad.h"

namespace {

using Quad = long double;
static_assert(std::numeric_limits<Quad>::digits == 113, "this file is for binary128 only");

constexpr Quad kExpOverflow = 11356.523406294143949491931077970764L;

constexpr Quad Factorial(int n) { return n <= 1 ? 1 : n * Factorial(n - 1); }

}  // namespace

extern "C" long double expl(long double x) { return velmarine::QuadExp(x); }

extern "C" long double logl(long double x) { return velmarine::QuadLog(x); }

extern "C" long double log1pl(long double x) {
    if (std::isnan(x)) return x;
    if (x < -1) return std::numeric_limits<Quad>::quiet_NaN();
    if (x == -1) return -std::numeric_limits<Quad>::infinity();
    if (std::fabs(x) < 0x1p-114L) return x;
    // u = 1 + x rounded; log(1 + x) = log u + (x - (u - 1)) / u, the second
    // term putting back what the rounding of u lost.
    const Quad u = 1 + x;
    if (u == 1) return x;
    return logl(u) + (x - (u - 1)) / u;
}

extern "C" long double expm1l(long double x) {
    if (std::isnan(x)) return x;
    if (x > kExpOverflow) return std::numeric_limits<Quad>::infinity();
    if (x < -80) return -1;  // exp(x) is below half a unit in the last place of 1
    if (std::fabs(x) <= 0x1p-7L) {
        // The series of expl's last step, to degree 13.
        constexpr Quad c[] = {1 / Factorial(2),  1 / Factorial(3),  1 / Factorial(4),
                              1 / Factorial(5),  1 / Factorial(6),  1 / Factorial(7),
                              1 / Factorial(8),  1 / Factorial(9),  1 / Factorial(10),
                              1 / Factorial(11), 1 / Factorial(12), 1 / Factorial(13)};
        Quad p = c[11];
        for (int i = 10; i >= 0; --i) p = c[i] + x * p;
        return x + x * x * p;
    }
    // From |x| > 1/128 on, exp(x) - 1 loses at most seven bits of 113.
    return expl(x) - 1;
}

extern "C" long double powl(long double x, long double y) {
    if (y == 0) return 1;
    if (x == 1) return 1;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const bool yInteger = std::nearbyint(y) == y;
    const bool yOdd = yInteger && std::fabs(y) < 0x1p113L && std::fmod(std::fabs(y), 2) == 1;
    if (x == 0) {
        if (y < 0) return yOdd ? 1 / x : std::numeric_limits<Quad>::infinity();
        return yOdd ? x : 0;
    }
    if (std::isinf(y)) {
        const Quad ax = std::fabs(x);
        if (ax == 1) return 1;
        return (ax > 1) == (y > 0) ? std::numeric_limits<Quad>::infinity() : 0;
    }
    if (std::isinf(x)) {
        if (x > 0) return y > 0 ? x : 0;
        const Quad magnitude = y > 0 ? std::numeric_limits<Quad>::infinity() : 0;
        return yOdd ? -magnitude : magnitude;
    }
    if (x < 0 && !yInteger) return std::numeric_limits<Quad>::quiet_NaN();
    // |x|^y = exp(y log |x|): the exponent's rounding, at most 2^-113 of
    // |y log |x|| < 11400, is the result's relative error.
    const Quad magnitude = expl(y * logl(std::fabs(x)));
    return x < 0 && yOdd ? -magnitude : magnitude;
}
