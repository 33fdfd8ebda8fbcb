// SPDX-License-Identifier: GPL-3.0-or-later
// expl and logl (with log1pl, expm1l and powl, which Boost.Math calls for the
// goodness-of-fit test) to the full precision of IEEE binary128, for the
// WebAssembly build only. There long double is binary128, but the C library
// that emscripten links computes these through double, which moves the
// rounded counts of some urns and sends Boost's Poisson tails astray. Defining them here takes the
// place of the library's at link time; the native builds never compile this file and keep their C
// library's. Accurate to about two units in the last place over the range the core uses (|x| up to
// a few times 10^6 for expl), which keeps every urn equal to those of the x87 and arm64 builds.
//
// Both reduce the argument to a small interval around a table point and sum a
// short series there; the tables hold correctly rounded binary128 values and
// come from tools/binary128_tables.py.

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using Quad = long double;
static_assert(std::numeric_limits<Quad>::digits == 113, "this file is for binary128 only");

// ln 2 split so that k * kLn2Hi is exact for |k| < 2^16 (97 significant bits).
constexpr Quad kLn2Hi = 0x1.62e42fefa39ef35793c76730p-1L;
constexpr Quad kLn2Lo = 0x1.f97b57a079a193394c5b16c5068cp-103L;
constexpr Quad kInvLn2 = 0x1.71547652b82fe1777d0ffda0d23ap+0L;

// exp(j / 64) for j = -23..23.
constexpr int kExpFirst = -23;
constexpr Quad kExpTable[] = {
    0x1.656f00bf5796a64f9b75a1cb44a6p-1L,  // exp(-23/64)
    0x1.6b0ff72deb89ce2540a68a3f3fe2p-1L,  // exp(-22/64)
    0x1.70c79eba33c06a9d23b762e697a9p-1L,  // exp(-21/64)
    0x1.769652df22f7e13445f7544e0ef7p-1L,  // exp(-20/64)
    0x1.7c7c70887763bfdecab2fb559b9ep-1L,  // exp(-19/64)
    0x1.827a561889715e94d1549cfdf3f5p-1L,  // exp(-18/64)
    0x1.8890636e31f543b3853b1b305dafp-1L,  // exp(-17/64)
    0x1.8ebef9eac820ae8682b9793ac6d2p-1L,  // exp(-16/64)
    0x1.95067c78379f27d20e8fa33583a6p-1L,  // exp(-15/64)
    0x1.9b674f8f2f3d7ab900913b5bdaf3p-1L,  // exp(-14/64)
    0x1.a1e1d93d687d00f1d35ed76747c5p-1L,  // exp(-13/64)
    0x1.a876812c0877bc0593bb20a4577dp-1L,  // exp(-12/64)
    0x1.af25b0a61a7b4a6256b579679d58p-1L,  // exp(-11/64)
    0x1.b5efd29f24c2627abfafae14bdabp-1L,  // exp(-10/64)
    0x1.bcd553b9d7b62016ad4c353465b0p-1L,  // exp(-9/64)
    0x1.c3d6a24ed82218787d624d3e5ebbp-1L,  // exp(-8/64)
    0x1.caf42e73a4c7d9290445d0c473c3p-1L,  // exp(-7/64)
    0x1.d22e6a0197c02b354610943bba71p-1L,  // exp(-6/64)
    0x1.d985c89d041a318798de3138a561p-1L,  // exp(-5/64)
    0x1.e0fabfbc702a3ce5e31fe0609359p-1L,  // exp(-4/64)
    0x1.e88dc6afecfbfb1c677ad8fa478dp-1L,  // exp(-3/64)
    0x1.f03f56a88b5d7914b00abf977627p-1L,  // exp(-2/64)
    0x1.f80feabfeefa4927d10bdd54ead6p-1L,  // exp(-1/64)
    0x1.0000000000000000000000000000p+0L,  // exp(0/64)
    0x1.04080ab55de3917ab864b3e9044ep+0L,  // exp(1/64)
    0x1.08205601127ec98e0bd083aba80dp+0L,  // exp(2/64)
    0x1.0c49236829e8bc292cfe63d64b29p+0L,  // exp(3/64)
    0x1.1082b577d34ed7d5b1a019e225cap+0L,  // exp(4/64)
    0x1.14cd4fc989cd64555ea19c6e279cp+0L,  // exp(5/64)
    0x1.192937074e0cd6893d18cdba80ebp+0L,  // exp(6/64)
    0x1.1d96b0eff0e793d158f49a640d86p+0L,  // exp(7/64)
    0x1.2216045b6f5ccf9ced688384e06cp+0L,  // exp(8/64)
    0x1.26a7793f601642b5d730c0089a0ep+0L,  // exp(9/64)
    0x1.2b4b58b372c795013767c0c59d7ep+0L,  // exp(10/64)
    0x1.3001ecf601af700bd5c89634fff5p+0L,  // exp(11/64)
    0x1.34cb8170b58352d4e0c48cb7c665p+0L,  // exp(12/64)
    0x1.39a862bd3c1065f7469e72f43f07p+0L,  // exp(13/64)
    0x1.3e98deaa11dcbaa377bdc040c051p+0L,  // exp(14/64)
    0x1.439d443f5f158ee3a4d178ca5bd4p+0L,  // exp(15/64)
    0x1.48b5e3c3e81866767bc3b69baabep+0L,  // exp(16/64)
    0x1.4de30ec211e6013b5223eca17127p+0L,  // exp(17/64)
    0x1.5325180cfacf76ca2d98299236a0p+0L,  // exp(18/64)
    0x1.587c53c5a7af02761d27802f26dep+0L,  // exp(19/64)
    0x1.5de9176045ff53b5132465317544p+0L,  // exp(20/64)
    0x1.636bb9a9832584d2730c7dc9233cp+0L,  // exp(21/64)
    0x1.690492cbf9432cfdaf98105237a7p+0L,  // exp(22/64)
    0x1.6eb3fc55b1e75b49d64cdddcbf31p+0L,  // exp(23/64)
};

// log(1 + j / 64) for j = -19..27.
constexpr int kLogFirst = -19;
constexpr Quad kLogTable[] = {
    -0x1.68ac83e9c6a141a64eadd7401786p-2L,  // log(1 + -19/64)
    -0x1.522ae0738a3d7ce102c98eb2d0d4p-2L,  // log(1 + -18/64)
    -0x1.3c25277333183b54b606bd5c4e75p-2L,  // log(1 + -17/64)
    -0x1.269621134db92783beb7676c0aaap-2L,  // log(1 + -16/64)
    -0x1.1178e8227e47bde338b41fc72de8p-2L,  // log(1 + -15/64)
    -0x1.f991c6cb3b3797d99419be602863p-3L,  // log(1 + -14/64)
    -0x1.d1037f2655e7b5818a49091c6888p-3L,  // log(1 + -13/64)
    -0x1.a93ed3c8ad9e36f2bea77a5c80ddp-3L,  // log(1 + -12/64)
    -0x1.823c16551a3c1bb734c63d061fa6p-3L,  // log(1 + -11/64)
    -0x1.5bf406b543db1fb8292ecfc82063p-3L,  // log(1 + -10/64)
    -0x1.365fcb01590162fa8234b7289595p-3L,  // log(1 + -9/64)
    -0x1.1178e8227e47bde338b41fc72de8p-3L,  // log(1 + -8/64)
    -0x1.da727638446a25007e9c5ccc0630p-4L,  // log(1 + -7/64)
    -0x1.9335e5d594988ae1d5ea3eccd251p-4L,  // log(1 + -6/64)
    -0x1.4d3115d207eac5da7d0b1e10b2f6p-4L,  // log(1 + -5/64)
    -0x1.08598b59e3a0688a3fd9bf503373p-4L,  // log(1 + -4/64)
    -0x1.894aa149fb3433517d2ecc144799p-5L,  // log(1 + -3/64)
    -0x1.0415d89e7444470173c75d4d888ap-5L,  // log(1 + -2/64)
    -0x1.020565893584749f23a105b9c7bcp-6L,  // log(1 + -1/64)
    0.0L,                                   // log(1 + 0/64)
    0x1.fc0a8b0fc03e3cf9eda74d37abd5p-7L,   // log(1 + 1/64)
    0x1.f829b0e7833004cf8fc13c7bc8a8p-6L,   // log(1 + 2/64)
    0x1.77458f632dcfc4634f2a1ee4a583p-5L,   // log(1 + 3/64)
    0x1.f0a30c01162a6617cc9716eeb32fp-5L,   // log(1 + 4/64)
    0x1.341d7961bd1d092998376104d137p-4L,   // log(1 + 5/64)
    0x1.6f0d28ae56b4b9be499b9ed19b64p-4L,   // log(1 + 6/64)
    0x1.a926d3a4ad563650bd22a9c3aa4cp-4L,   // log(1 + 7/64)
    0x1.e27076e2af2e5e9ea87ffe1fe9e1p-4L,   // log(1 + 8/64)
    0x1.0d77e7cd08e596697717a40c2ae9p-3L,   // log(1 + 9/64)
    0x1.29552f81ff5234c05dc7101f6fa7p-3L,   // log(1 + 10/64)
    0x1.44d2b6ccb7d1e67d3d950f87e1e1p-3L,   // log(1 + 11/64)
    0x1.5ff3070a793d3c873e20a072123cp-3L,   // log(1 + 12/64)
    0x1.7ab890210d9091be36b2d6a06080p-3L,   // log(1 + 13/64)
    0x1.9525a9cf456b47641307538b8967p-3L,   // log(1 + 14/64)
    0x1.af3c94e80bff2d8ce601937ccf5dp-3L,   // log(1 + 15/64)
    0x1.c8ff7c79a9a21ac25d81ef2ffb9ap-3L,   // log(1 + 16/64)
    0x1.e27076e2af2e5e9ea87ffe1fe9e1p-3L,   // log(1 + 17/64)
    0x1.fb9186d5e3e2a8d55466c3794d2dp-3L,   // log(1 + 18/64)
    0x1.0a324e27390e35f73f7a018700c4p-2L,   // log(1 + 19/64)
    0x1.1675cababa60e039cc7d57106e2ep-2L,   // log(1 + 20/64)
    0x1.22941fbcf7965a242853da75d433p-2L,   // log(1 + 21/64)
    0x1.2e8e2bae11d309c2cc91a85081b4p-2L,   // log(1 + 22/64)
    0x1.3a64c556945e9c72f35cd740d08ep-2L,   // log(1 + 23/64)
    0x1.4618bc21c5ec27d0b7b37b33c734p-2L,   // log(1 + 24/64)
    0x1.51aad872df82d09c93d60cfaaf19p-2L,   // log(1 + 25/64)
    0x1.5d1bdbf5809ca508d8e0f71ff845p-2L,   // log(1 + 26/64)
    0x1.686c81e9b14aec442be1014e3869p-2L,   // log(1 + 27/64)
};

// Above this exp overflows; below the other it is zero even as a subnormal.
constexpr Quad kExpOverflow = 11356.523406294143949491931077970764L;
constexpr Quad kExpUnderflow = -11433.4627673030986312944120610094L;

constexpr Quad Factorial(int n) { return n <= 1 ? 1 : n * Factorial(n - 1); }

}  // namespace

extern "C" long double expl(long double x) {
    if (std::isnan(x)) return x;
    if (x > kExpOverflow) return std::numeric_limits<Quad>::infinity();
    if (x < kExpUnderflow) return 0;
    // x = k ln 2 + r, |r| <= ln 2 / 2; x - k * kLn2Hi is exact (Sterbenz).
    const long k = lrintl(x * kInvLn2);
    const Quad kq = static_cast<Quad>(k);
    const Quad r = (x - kq * kLn2Hi) - kq * kLn2Lo;
    // r = j / 64 + s, |s| <= 1/128; s is exact, as j / 64 is a multiple of r's last place.
    const long j = lrintl(r * 64);
    const Quad s = r - static_cast<Quad>(j) / 64;
    // exp(s) - 1 to degree 13: the next term is below 2^-120.
    constexpr Quad c[] = {1 / Factorial(2),  1 / Factorial(3),  1 / Factorial(4),
                          1 / Factorial(5),  1 / Factorial(6),  1 / Factorial(7),
                          1 / Factorial(8),  1 / Factorial(9),  1 / Factorial(10),
                          1 / Factorial(11), 1 / Factorial(12), 1 / Factorial(13)};
    Quad p = c[11];
    for (int i = 10; i >= 0; --i) p = c[i] + s * p;
    const Quad expm1s = s + s * s * p;
    const Quad t = kExpTable[j - kExpFirst];
    // Two steps, so that 2^k never overflows on the way to a subnormal result.
    const int half = static_cast<int>(k / 2);
    return ldexpl(ldexpl(t + t * expm1s, half), static_cast<int>(k) - half);
}

extern "C" long double logl(long double x) {
    if (std::isnan(x)) return x;
    if (x < 0) return std::numeric_limits<Quad>::quiet_NaN();
    if (x == 0) return -std::numeric_limits<Quad>::infinity();
    if (std::isinf(x)) return x;
    // x = 2^e m, m in [sqrt(1/2), sqrt(2)).
    int e = 0;
    Quad m = frexpl(x, &e);
    if (m < 0.70710678118654752440084436210484903928L) {
        m *= 2;
        --e;
    }
    // m = c (1 + f) with c = 1 + j / 64; log m = log c + 2 atanh(u), u = (m - c) / (m + c).
    // m - c is exact (Sterbenz), |u| < 1/180.
    const long j = lrintl((m - 1) * 64);
    const Quad c = 1 + static_cast<Quad>(j) / 64;
    const Quad u = (m - c) / (m + c);
    const Quad u2 = u * u;
    // 2 atanh(u) = 2u (1 + u^2/3 + u^4/5 + ...) to u^16: the next term is below 2^-125.
    constexpr Quad d[] = {1.0L / 3,  1.0L / 5,  1.0L / 7,  1.0L / 9,
                          1.0L / 11, 1.0L / 13, 1.0L / 15, 1.0L / 17};
    Quad p = d[7];
    for (int i = 6; i >= 0; --i) p = d[i] + u2 * p;
    const Quad atanh2 = 2 * u + 2 * u * u2 * p;
    const Quad eq = static_cast<Quad>(e);
    return eq * kLn2Hi + (kLogTable[j - kLogFirst] + (eq * kLn2Lo + atanh2));
}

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
