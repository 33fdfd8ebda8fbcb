// SPDX-License-Identifier: GPL-3.0-or-later
// exp, log and sqrt in binary128, built from correctly rounded sums,
// products and quotients alone, so that they return the same bits on every
// platform. Both exp and log reduce the argument to a small interval around
// a table point and sum a short series there; the tables hold correctly
// rounded binary128 values, each the exact sum of three doubles so that
// every compiler reads them alike, and come from tools/binary128_tables.py.

#include <cmath>
#include <cstring>

#include "core/quad.h"

namespace velmarine {
namespace {

constexpr Quad Q3(double a, double b, double c) {
    return (static_cast<Quad>(a) + static_cast<Quad>(b)) + static_cast<Quad>(c);
}

// ln 2 split so that k * kLn2Hi is exact for |k| < 2^16 (97 significant bits).
constexpr Quad kLn2Hi = Q3(0x1.62e42fefa39efp-1, 0x1.abc9e3b398000p-56, 0.0);
constexpr Quad kLn2Lo = Q3(0x1.f97b57a079a19p-103, 0x1.9ca62d8b62834p-158, 0x1.8000000000000p-212);
constexpr Quad kInvLn2 = Q3(0x1.71547652b82fep+0, 0x1.777d0ffda0d24p-56, -0x1.8000000000000p-110);
constexpr Quad kPiQuad = Q3(0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1.0000000000000p-108);
constexpr Quad kSqrtHalf = Q3(0x1.6a09e667f3bcdp-1, -0x1.bdd3413b26456p-55, 0x1.5000000000000p-109);
// Above this exp overflows; below the other it is zero even as a subnormal.
constexpr Quad kExpOverflow =
    Q3(0x1.62e42fefa39efp+13, 0x1.abc9e3b39803fp-42, 0x1.4000000000000p-97);
constexpr Quad kExpUnderflow =
    Q3(-0x1.654bb3bf5803cp+13, 0x1.0757274af4edfp-41, -0x1.3000000000000p-95);

// exp(j / 64) for j = -23..23.
constexpr int kExpFirst = -23;
constexpr Quad kExpTable[] = {
    Q3(0x1.656f00bf5796ap-1, 0x1.93e6dd6872d13p-55, -0x1.a000000000000p-109),   // exp(-23/64)
    Q3(0x1.6b0ff72deb89dp-1, -0x1.dabf5975c0c02p-57, 0x1.0000000000000p-112),   // exp(-22/64)
    Q3(0x1.70c79eba33c07p-1, -0x1.58b71227465a1p-55, -0x1.7000000000000p-109),  // exp(-21/64)
    Q3(0x1.769652df22f7ep-1, 0x1.3445f7544e0efp-57, 0x1.c000000000000p-111),    // exp(-20/64)
    Q3(0x1.7c7c70887763cp-1, -0x1.09aa682553231p-60, 0.0),                      // exp(-19/64)
    Q3(0x1.827a561889716p-1, -0x1.6b2eab63020c1p-57, 0x1.4000000000000p-111),   // exp(-18/64)
    Q3(0x1.8890636e31f54p-1, 0x1.d9c29d8d982edp-56, 0x1.e000000000000p-110),    // exp(-17/64)
    Q3(0x1.8ebef9eac820bp-1, -0x1.797d4686c5393p-57, 0x1.0000000000000p-112),   // exp(-16/64)
    Q3(0x1.95067c78379f2p-1, 0x1.f483a3e8cd60fp-55, -0x1.a000000000000p-109),   // exp(-15/64)
    Q3(0x1.9b674f8f2f3d8p-1, -0x1.51bfdbb129094p-55, -0x1.a000000000000p-110),  // exp(-14/64)
    Q3(0x1.a1e1d93d687d0p-1, 0x1.e3a6bdaece8f9p-58, -0x1.8000000000000p-112),   // exp(-13/64)
    Q3(0x1.a876812c0877cp-1, -0x1.fd36226fadd44p-56, -0x1.8000000000000p-112),  // exp(-12/64)
    Q3(0x1.af25b0a61a7b5p-1, -0x1.676a52a1a618bp-55, 0x1.8000000000000p-109),   // exp(-11/64)
    Q3(0x1.b5efd29f24c26p-1, 0x1.3d5fd7d70a5edp-56, 0x1.6000000000000p-110),    // exp(-10/64)
    Q3(0x1.bcd553b9d7b62p-1, 0x1.6ad4c353465b0p-61, 0.0),                       // exp(-9/64)
    Q3(0x1.c3d6a24ed8222p-1, -0x1.e1e0a76cb0685p-55, -0x1.4000000000000p-111),  // exp(-8/64)
    Q3(0x1.caf42e73a4c7ep-1, -0x1.b5beee8bcee31p-55, 0x1.8000000000000p-112),   // exp(-7/64)
    Q3(0x1.d22e6a0197c03p-1, -0x1.32ae7bdaf1116p-55, -0x1.e000000000000p-110),  // exp(-6/64)
    Q3(0x1.d985c89d041a3p-1, 0x1.8798de3138a56p-57, 0x1.0000000000000p-113),    // exp(-5/64)
    Q3(0x1.e0fabfbc702a4p-1, -0x1.8d0e700fcfb65p-56, -0x1.c000000000000p-111),  // exp(-4/64)
    Q3(0x1.e88dc6afecfc0p-1, -0x1.38e62149c16e2p-55, 0x1.a000000000000p-110),   // exp(-3/64)
    Q3(0x1.f03f56a88b5d8p-1, -0x1.bad3fd501a227p-55, -0x1.9000000000000p-109),  // exp(-2/64)
    Q3(0x1.f80feabfeefa5p-1, -0x1.b60bbd08aac55p-55, 0x1.6000000000000p-109),   // exp(-1/64)
    Q3(0x1.0000000000000p+0, 0.0, 0.0),                                         // exp(0/64)
    Q3(0x1.04080ab55de39p+0, 0x1.7ab864b3e9045p-56, -0x1.0000000000000p-111),   // exp(1/64)
    Q3(0x1.08205601127edp+0, -0x1.9c7d0bdf15160p-54, 0x1.a000000000000p-109),   // exp(2/64)
    Q3(0x1.0c49236829e8cp+0, -0x1.eb6980ce14da7p-55, 0x1.2000000000000p-109),   // exp(3/64)
    Q3(0x1.1082b577d34edp+0, 0x1.f56c680678897p-54, 0x1.4000000000000p-109),    // exp(4/64)
    Q3(0x1.14cd4fc989cd6p+0, 0x1.1557a8671b89ep-54, 0x1.c000000000000p-108),    // exp(5/64)
    Q3(0x1.192937074e0cdp+0, 0x1.a24f46336ea04p-54, -0x1.5000000000000p-108),   // exp(6/64)
    Q3(0x1.1d96b0eff0e79p+0, 0x1.e8ac7a4d3206cp-55, 0x1.8000000000000p-110),    // exp(7/64)
    Q3(0x1.2216045b6f5cdp+0, -0x1.8c4a5df1ec7e5p-58, 0.0),                      // exp(8/64)
    Q3(0x1.26a7793f60164p+0, 0x1.5aeb9860044d0p-55, 0x1.c000000000000p-109),    // exp(9/64)
    Q3(0x1.2b4b58b372c79p+0, 0x1.404dd9f031676p-54, -0x1.0000000000000p-111),   // exp(10/64)
    Q3(0x1.3001ecf601af7p+0, 0x1.7ab912c69ffeap-61, 0.0),                       // exp(11/64)
    Q3(0x1.34cb8170b5835p+0, 0x1.6a7062465be33p-55, 0x1.4000000000000p-110),    // exp(12/64)
    Q3(0x1.39a862bd3c106p+0, 0x1.7dd1a79cbd0fcp-54, 0x1.c000000000000p-110),    // exp(13/64)
    Q3(0x1.3e98deaa11dccp+0, -0x1.5722108fefcffp-54, 0x1.1000000000000p-108),   // exp(14/64)
    Q3(0x1.439d443f5f159p+0, -0x1.1c5b2e8735a43p-56, 0x1.0000000000000p-110),   // exp(15/64)
    Q3(0x1.48b5e3c3e8186p+0, 0x1.9d9ef0eda6eabp-54, -0x1.0000000000000p-111),   // exp(16/64)
    Q3(0x1.4de30ec211e60p+0, 0x1.3b5223eca1712p-56, 0x1.c000000000000p-110),    // exp(17/64)
    Q3(0x1.5325180cfacf7p+0, 0x1.b28b660a648dap-54, 0x1.0000000000000p-107),    // exp(18/64)
    Q3(0x1.587c53c5a7af0p+0, 0x1.3b0e93c017937p-55, -0x1.0000000000000p-111),   // exp(19/64)
    Q3(0x1.5de9176045ff5p+0, 0x1.da89923298baap-55, 0x1.0000000000000p-110),    // exp(20/64)
    Q3(0x1.636bb9a983258p+0, 0x1.349cc31f7248dp-54, -0x1.0000000000000p-110),   // exp(21/64)
    Q3(0x1.690492cbf9433p+0, -0x1.812833f7d6e43p-55, 0x1.c000000000000p-110),   // exp(22/64)
    Q3(0x1.6eb3fc55b1e76p+0, -0x1.2d8a6cc888d03p-54, -0x1.e000000000000p-109),  // exp(23/64)
};

// log(1 + j / 64) for j = -19..27.
constexpr int kLogFirst = -19;
constexpr Quad kLogTable[] = {
    Q3(-0x1.68ac83e9c6a14p-2, -0x1.a64eadd740178p-58, -0x1.8000000000000p-112),  // log(1 + -19/64)
    Q3(-0x1.522ae0738a3d8p-2, 0x1.8f7e9b38a6979p-57, 0x1.8000000000000p-111),    // log(1 + -18/64)
    Q3(-0x1.3c25277333184p-2, 0x1.2ad27e50a8ec6p-56, 0x1.6000000000000p-111),    // log(1 + -17/64)
    Q3(-0x1.269621134db92p-2, -0x1.e0efadd9db02bp-56, 0x1.6000000000000p-110),   // log(1 + -16/64)
    Q3(-0x1.1178e8227e47cp-2, 0x1.0e63a5f01c691p-57, -0x1.0000000000000p-111),   // log(1 + -15/64)
    Q3(-0x1.f991c6cb3b379p-3, -0x1.f665066f980a2p-57, 0x1.d000000000000p-111),   // log(1 + -14/64)
    Q3(-0x1.d1037f2655e7bp-3, -0x1.60629242471a2p-57, -0x1.0000000000000p-112),  // log(1 + -13/64)
    Q3(-0x1.a93ed3c8ad9e3p-3, -0x1.bcafa9de97203p-57, -0x1.d000000000000p-111),  // log(1 + -12/64)
    Q3(-0x1.823c16551a3c2p-3, 0x1.1232ce70be781p-57, 0x1.a000000000000p-111),    // log(1 + -11/64)
    Q3(-0x1.5bf406b543db2p-3, 0x1.1f5b44c0df7e7p-61, 0x1.0000000000000p-115),    // log(1 + -10/64)
    Q3(-0x1.365fcb0159016p-3, -0x1.7d411a5b944adp-58, 0x1.6000000000000p-112),   // log(1 + -9/64)
    Q3(-0x1.1178e8227e47cp-3, 0x1.0e63a5f01c691p-58, -0x1.0000000000000p-112),   // log(1 + -8/64)
    Q3(-0x1.da727638446a2p-4, -0x1.401fa71733019p-58, 0x1.0000000000000p-112),   // log(1 + -7/64)
    Q3(-0x1.9335e5d594989p-4, 0x1.478a85704ccb7p-58, -0x1.1000000000000p-112),   // log(1 + -6/64)
    Q3(-0x1.4d3115d207eacp-4, -0x1.769f42c7842ccp-58, 0x1.4000000000000p-113),   // log(1 + -5/64)
    Q3(-0x1.08598b59e3a07p-4, 0x1.dd7009902bf32p-58, 0x1.a000000000000p-113),    // log(1 + -4/64)
    Q3(-0x1.894aa149fb343p-5, -0x1.a8be97660a23dp-60, 0x1.c000000000000p-115),   // log(1 + -3/64)
    Q3(-0x1.0415d89e74444p-5, -0x1.c05cf1d753622p-59, -0x1.4000000000000p-114),  // log(1 + -2/64)
    Q3(-0x1.0205658935847p-6, -0x1.27c8e8416e71fp-60, 0x1.0000000000000p-116),   // log(1 + -1/64)
    Q3(0.0, 0.0, 0.0),                                                           // log(1 + 0/64)
    Q3(0x1.fc0a8b0fc03e4p-7, -0x1.83092c59642a1p-62, -0x1.6000000000000p-116),   // log(1 + 1/64)
    Q3(0x1.f829b0e783300p-6, 0x1.33e3f04f1ef23p-60, -0x1.8000000000000p-114),    // log(1 + 2/64)
    Q3(0x1.77458f632dcfcp-5, 0x1.18d3ca87b9296p-59, 0x1.8000000000000p-116),     // log(1 + 3/64)
    Q3(0x1.f0a30c01162a6p-5, 0x1.85f325c5bbacdp-59, -0x1.1000000000000p-113),    // log(1 + 4/64)
    Q3(0x1.341d7961bd1d1p-4, -0x1.b599f227becbbp-58, -0x1.2000000000000p-113),   // log(1 + 5/64)
    Q3(0x1.6f0d28ae56b4cp-4, -0x1.906d99184b992p-58, -0x1.c000000000000p-112),   // log(1 + 6/64)
    Q3(0x1.a926d3a4ad563p-4, 0x1.942f48aa70ea9p-58, 0x1.8000000000000p-113),     // log(1 + 7/64)
    Q3(0x1.e27076e2af2e6p-4, -0x1.61578001e0162p-60, 0x1.0000000000000p-116),    // log(1 + 8/64)
    Q3(0x1.0d77e7cd08e59p-3, 0x1.9a5dc5e9030acp-57, -0x1.7000000000000p-111),    // log(1 + 9/64)
    Q3(0x1.29552f81ff523p-3, 0x1.301771c407dbfp-57, -0x1.9000000000000p-111),    // log(1 + 10/64)
    Q3(0x1.44d2b6ccb7d1ep-3, 0x1.9f4f6543e1f88p-57, -0x1.f000000000000p-111),    // log(1 + 11/64)
    Q3(0x1.5ff3070a793d4p-3, -0x1.bc60efafc6f6ep-58, -0x1.0000000000000p-113),   // log(1 + 12/64)
    Q3(0x1.7ab890210d909p-3, 0x1.be36b2d6a0608p-59, 0.0),                        // log(1 + 13/64)
    Q3(0x1.9525a9cf456b4p-3, 0x1.d904c1d4e2e26p-57, -0x1.9000000000000p-111),    // log(1 + 14/64)
    Q3(0x1.af3c94e80bff3p-3, -0x1.398cff3641985p-58, -0x1.8000000000000p-114),   // log(1 + 15/64)
    Q3(0x1.c8ff7c79a9a22p-3, -0x1.4f689f8434012p-57, 0x1.a000000000000p-111),    // log(1 + 16/64)
    Q3(0x1.e27076e2af2e6p-3, -0x1.61578001e0162p-59, 0x1.0000000000000p-115),    // log(1 + 17/64)
    Q3(0x1.fb9186d5e3e2bp-3, -0x1.caaae64f21acbp-57, -0x1.3000000000000p-111),   // log(1 + 18/64)
    Q3(0x1.0a324e27390e3p-2, 0x1.7dcfde8061c03p-56, 0x1.0000000000000p-112),     // log(1 + 19/64)
    Q3(0x1.1675cababa60ep-2, 0x1.ce63eab883717p-61, 0.0),                        // log(1 + 20/64)
    Q3(0x1.22941fbcf7966p-2, -0x1.76f5eb09628afp-56, -0x1.a000000000000p-111),   // log(1 + 21/64)
    Q3(0x1.2e8e2bae11d31p-2, -0x1.8f4cdb95ebdf9p-56, -0x1.8000000000000p-111),   // log(1 + 22/64)
    Q3(0x1.3a64c556945eap-2, -0x1.c68651945f97cp-57, 0x1.c000000000000p-111),    // log(1 + 23/64)
    Q3(0x1.4618bc21c5ec2p-2, 0x1.f42decdeccf1dp-56, -0x1.8000000000000p-111),    // log(1 + 24/64)
    Q3(0x1.51aad872df82dp-2, 0x1.3927ac19f55e3p-59, 0x1.0000000000000p-114),     // log(1 + 25/64)
    Q3(0x1.5d1bdbf5809cap-2, 0x1.4236383dc7fe1p-56, 0x1.4000000000000p-112),     // log(1 + 26/64)
    Q3(0x1.686c81e9b14afp-2, -0x1.ddea0f7f58e3dp-57, 0x1.2000000000000p-111),    // log(1 + 27/64)
};

// 1/n! for n = 2..13, the series of exp(s) - 1 after its first term.
constexpr Quad kExpSeries[] = {
    Q3(0x1.0000000000000p-1, 0.0, 0.0),                                          // 1/2!
    Q3(0x1.5555555555555p-3, 0x1.5555555555555p-57, 0x1.5000000000000p-111),     // 1/3!
    Q3(0x1.5555555555555p-5, 0x1.5555555555555p-59, 0x1.5000000000000p-113),     // 1/4!
    Q3(0x1.1111111111111p-7, 0x1.1111111111111p-63, 0x1.0000000000000p-119),     // 1/5!
    Q3(0x1.6c16c16c16c17p-10, -0x1.f49f49f49f49fp-65, -0x1.2000000000000p-119),  // 1/6!
    Q3(0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01ap-73, 0.0),                       // 1/7!
    Q3(0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76, 0.0),                       // 1/8!
    Q3(0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73, 0x1.7000000000000p-127),   // 1/9!
    Q3(0x1.27e4fb7789f5cp-22, 0x1.cbbc05b4fa99ap-76, -0x1.c000000000000p-132),   // 1/10!
    Q3(0x1.ae64567f544e4p-26, -0x1.c062e06d1f209p-80, 0x1.c000000000000p-136),   // 1/11!
    Q3(0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83, 0x1.4000000000000p-139),   // 1/12!
    Q3(0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87, -0x1.8000000000000p-141),   // 1/13!
};

// 1/(2i + 1) for i = 1..8, the series of atanh(u) / u after its first term.
constexpr Quad kAtanhSeries[] = {
    Q3(0x1.5555555555555p-2, 0x1.5555555555555p-56, 0x1.5000000000000p-110),   // 1/3
    Q3(0x1.999999999999ap-3, -0x1.999999999999ap-57, 0x1.a000000000000p-111),  // 1/5
    Q3(0x1.2492492492492p-3, 0x1.2492492492492p-57, 0x1.2000000000000p-111),   // 1/7
    Q3(0x1.c71c71c71c71cp-4, 0x1.c71c71c71c71cp-58, 0x1.c000000000000p-112),   // 1/9
    Q3(0x1.745d1745d1746p-4, -0x1.745d1745d1746p-59, 0x1.8000000000000p-114),  // 1/11
    Q3(0x1.3b13b13b13b14p-4, -0x1.3b13b13b13b14p-58, 0x1.4000000000000p-112),  // 1/13
    Q3(0x1.1111111111111p-4, 0x1.1111111111111p-60, 0x1.0000000000000p-116),   // 1/15
    Q3(0x1.e1e1e1e1e1e1ep-5, 0x1.e1e1e1e1e1e1ep-61, 0x1.0000000000000p-116),   // 1/17
};

// The two halves of the IEEE layout, low word first on every platform here.
struct Words {
    std::uint64_t low;
    std::uint64_t high;  // sign, 15 exponent bits, the top 48 of the fraction
};
static_assert(sizeof(Words) == sizeof(Quad));

Words WordsOf(Quad x) {
    Words w;
    std::memcpy(&w, &x, sizeof w);
    return w;
}

Quad FromWords(Words w) {
    Quad x;
    std::memcpy(&x, &w, sizeof x);
    return x;
}

constexpr int kBias = 16383;

Quad Infinity() { return FromWords({0, std::uint64_t{0x7fff} << 48}); }
Quad NotANumber() { return FromWords({0, std::uint64_t{0xffff} << 47}); }

// 2^n for n in -16382..16383, a normal number.
Quad Power2(int n) { return FromWords({0, static_cast<std::uint64_t>(n + kBias) << 48}); }

// The fraction bits a 64-bit significand drops from binary128's 112: all of
// them in the low word.
constexpr int kDroppedForExtended = 112 - 63;

// Rounds the 112 stored fraction bits to 63, to nearest, ties to even, on
// the bit pattern: a carry out of the fraction moves into the exponent, as
// rounding up should.
void RoundToExtendedBits(Words& w) {
    constexpr int kDropped = kDroppedForExtended;
    constexpr std::uint64_t kMask = (std::uint64_t{1} << kDropped) - 1;
    const std::uint64_t lost = w.low & kMask;
    const std::uint64_t half = std::uint64_t{1} << (kDropped - 1);
    const bool odd = (w.low >> kDropped & 1) != 0;
    w.low &= ~kMask;
    if (lost > half || (lost == half && odd)) {
        const std::uint64_t before = w.low;
        w.low += std::uint64_t{1} << kDropped;
        if (w.low < before) ++w.high;
    }
}

// The nearest whole number, ties to even, for |x| < 2^62: what lrintl gives
// in the default rounding mode. x - t is exact.
std::int64_t Nearest(Quad x) {
    std::int64_t t = static_cast<std::int64_t>(x);  // toward zero
    const Quad f = x - static_cast<Quad>(t);
    if (f > Quad(0.5) || (f == Quad(0.5) && (t & 1) != 0)) ++t;
    if (f < Quad(-0.5) || (f == Quad(-0.5) && (t & 1) != 0)) --t;
    return t;
}

// x = m 2^e with m in [1/2, 1), for finite x > 0: frexp.
Quad Fraction(Quad x, int& e) {
    int shift = 0;
    if ((WordsOf(x).high >> 48 & 0x7fff) == 0) {  // subnormal: make it normal first
        x *= Power2(113);
        shift = 113;
    }
    const int biased = static_cast<int>(WordsOf(x).high >> 48 & 0x7fff);
    e = biased - (kBias - 1) - shift;
    return x * Power2((kBias - 1) - biased);
}

}  // namespace

Quad QuadExp(Quad x) {
    if (x != x) return x;
    if (x > kExpOverflow) return Infinity();
    if (x < kExpUnderflow) return 0;
    // x = k ln 2 + r, |r| <= ln 2 / 2; x - k * kLn2Hi is exact (Sterbenz).
    const std::int64_t k = Nearest(x * kInvLn2);
    const Quad kq = static_cast<Quad>(k);
    const Quad r = (x - kq * kLn2Hi) - kq * kLn2Lo;
    // r = j / 64 + s, |s| <= 1/128; s is exact, as j / 64 is a multiple of r's last place.
    const std::int64_t j = Nearest(r * 64);
    const Quad s = r - static_cast<Quad>(j) / 64;
    // exp(s) - 1 to degree 13: the next term is below 2^-120.
    Quad p = kExpSeries[11];
    for (int i = 10; i >= 0; --i) p = kExpSeries[i] + s * p;
    const Quad expm1s = s + s * s * p;
    const Quad t = kExpTable[j - kExpFirst];
    // Two steps, so that 2^k never overflows on the way to a subnormal result.
    const int half = static_cast<int>(k / 2);
    return (t + t * expm1s) * Power2(half) * Power2(static_cast<int>(k) - half);
}

Quad QuadLog(Quad x) {
    if (x != x) return x;
    if (x < 0) return NotANumber();
    if (x == 0) return -Infinity();
    if (x == Infinity()) return x;
    // x = 2^e m, m in [sqrt(1/2), sqrt(2)).
    int e = 0;
    Quad m = Fraction(x, e);
    if (m < kSqrtHalf) {
        m *= 2;
        --e;
    }
    // m = c (1 + f) with c = 1 + j / 64; log m = log c + 2 atanh(u), u = (m - c) / (m + c).
    // m - c is exact (Sterbenz), |u| < 1/180.
    const std::int64_t j = Nearest((m - 1) * 64);
    const Quad c = 1 + static_cast<Quad>(j) / 64;
    const Quad u = (m - c) / (m + c);
    const Quad u2 = u * u;
    // 2 atanh(u) = 2u (1 + u^2/3 + u^4/5 + ...) to u^16: the next term is below 2^-125.
    Quad p = kAtanhSeries[7];
    for (int i = 6; i >= 0; --i) p = kAtanhSeries[i] + u2 * p;
    const Quad atanh2 = 2 * u + 2 * u * u2 * p;
    const Quad eq = static_cast<Quad>(e);
    return eq * kLn2Hi + (kLogTable[j - kLogFirst] + (eq * kLn2Lo + atanh2));
}

Quad QuadPi() { return kPiQuad; }

Quad QuadSqrt(Quad x) {
    // Double's square root is correctly rounded everywhere; two Newton steps
    // take its 53 bits past 113.
    Quad y = std::sqrt(static_cast<double>(x));
    for (int i = 0; i < 2; ++i) y = (y + x / y) / 2;
    return y;
}

Extended QuadToExtended(Quad x) {
#if LDBL_MANT_DIG == 64
    // A normal number is rounded on the bit pattern, as below, and written
    // in the x87 layout (sign and exponent alike, the integer bit explicit):
    // the conversion's own result, for a fraction of its cost in software.
    // Zeros, subnormals, infinities and NaN take the conversion itself,
    // which rounds to nearest, ties to even.
    Words w = WordsOf(x);
    const std::uint64_t biased = w.high >> 48 & 0x7fff;
    if (biased == 0 || biased == 0x7fff) return static_cast<Extended>(x);
    RoundToExtendedBits(w);
    // A carry into the exponent leaves the fraction 0; at the top it makes
    // the exponent all ones, which with the integer bit alone is infinity.
    const std::uint64_t significand = std::uint64_t{1} << 63 |
                                      (w.high & ((std::uint64_t{1} << 48) - 1)) << 15 |
                                      w.low >> kDroppedForExtended;
    const std::uint16_t signAndExponent = static_cast<std::uint16_t>(w.high >> 48);
    unsigned char bytes[sizeof(Extended)] = {};
    std::memcpy(bytes, &significand, sizeof significand);
    std::memcpy(bytes + sizeof significand, &signAndExponent, sizeof signAndExponent);
    Extended e;
    std::memcpy(&e, bytes, sizeof e);
    return e;
#else
    Words w = WordsOf(x);
    if ((w.high >> 48 & 0x7fff) == 0x7fff) return x;  // infinity or NaN
    RoundToExtendedBits(w);
    return FromWords(w);
#endif
}

}  // namespace velmarine
