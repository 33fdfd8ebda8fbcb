// SPDX-License-Identifier: GPL-3.0-or-later
// A link's QR code: the version and the level every face shares, the longest
// text a code holds, and the SVG of the command line.

#include "present/qr.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace velmarine::present {
namespace {

// The error-correction level a code carries, from its format bits around the
// top left finder, in the order of the standard's table: 0 medium, 1 low,
// 2 high, 3 quartile.
int LevelBits(const QrMatrix& code) {
    int bits = 0;
    const auto take = [&](int x, int y, int bit) { bits |= (code.Dark(x, y) ? 1 : 0) << bit; };
    for (int i = 0; i <= 5; ++i) take(8, i, i);
    take(8, 7, 6);
    take(8, 8, 7);
    take(7, 8, 8);
    for (int i = 9; i < 15; ++i) take(14 - i, 8, i);
    return (bits ^ 0x5412) >> 13;
}

TEST(QrModules, SmallestVersionAtTheMediumLevel) {
    struct Row {
        std::size_t length;
        int size;  // modules across: 17 + 4 · version
    };
    // Byte mode at the medium level: version 1 holds 14 bytes, version 2 26,
    // version 40 2331. A short text stays at the medium level, which the
    // library would raise to the highest that fits the same version.
    const Row rows[] = {{1, 21}, {14, 21}, {15, 25}, {26, 25}, {27, 29}, {2331, 177}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.length);
        const QrOutcome outcome = QrModules(std::string(r.length, 'a'));
        ASSERT_TRUE(outcome.code) << outcome.refusal;
        EXPECT_EQ(outcome.refusal, "");
        EXPECT_EQ(outcome.code->size, r.size);
        EXPECT_EQ(outcome.code->dark.size(), static_cast<std::size_t>(r.size * r.size));
        EXPECT_EQ(LevelBits(*outcome.code), 0);
        EXPECT_EQ(outcome.code->Across(), r.size + 8);
    }
}

TEST(QrModules, RefusesATextTooLongWithItsLength) {
    UseLanguage("fr");
    for (const std::size_t length : {kQrLongest + 1, std::size_t{100000}}) {
        const QrOutcome outcome = QrModules(std::string(length, '7'));
        EXPECT_FALSE(outcome.code);
        EXPECT_EQ(outcome.refusal, "trop long pour un code QR : " + std::to_string(length) +
                                       " octets, au plus 2331");
    }
    // A text beyond ASCII counts in UTF-8 bytes: 1166 "é" are 2332.
    std::string accented;
    for (int i = 0; i < 1166; ++i) accented += "é";
    EXPECT_FALSE(QrModules(accented).code);
    EXPECT_TRUE(QrModules(accented.substr(2)).code);
    UseLanguage("en");
    EXPECT_EQ(QrModules(std::string(kQrLongest + 1, 'x')).refusal,
              "too long for a QR code: 2332 bytes, at most 2331");
    UseLanguage("fr");
}

// The SVG's path, rectangle by rectangle, paints exactly the dark modules,
// moved in by the quiet zone, inside a viewBox that holds the zone; it
// refers to nothing outside itself.
TEST(QrSvg, PaintsTheDarkModulesInsideTheQuietZone) {
    const QrOutcome outcome = QrModules("file:///x/index.html#lambda=49&n=1000&graine=123456789");
    ASSERT_TRUE(outcome.code);
    const QrMatrix& code = *outcome.code;
    const std::string svg = QrSvg(code);
    const int across = code.size + 8;
    EXPECT_NE(
        svg.find("viewBox=\"0 0 " + std::to_string(across) + " " + std::to_string(across) + "\""),
        std::string::npos);
    for (const char* outside : {"href", "url(", "<image", "<script", "<style", "lambda"})
        EXPECT_EQ(svg.find(outside), std::string::npos) << outside;
    std::vector<bool> painted(static_cast<std::size_t>(across) * across);
    int paths = 0;
    for (std::size_t at = svg.find("<path"); at != std::string::npos;
         at = svg.find("<path", at + 1))
        ++paths;
    EXPECT_EQ(paths, 1);
    // Each run of dark modules is "M<x>,<y>h<run>v1h-<run>z".
    for (std::size_t at = svg.find('M'); at != std::string::npos; at = svg.find('M', at + 1)) {
        int x = 0, y = 0, run = 0, back = 0;
        if (std::sscanf(svg.c_str() + at, "M%d,%dh%dv1h-%dz", &x, &y, &run, &back) != 4) continue;
        EXPECT_EQ(run, back);
        for (int i = x; i < x + run; ++i) {
            ASSERT_LT(i, across);
            ASSERT_LT(y, across);
            EXPECT_FALSE(painted[static_cast<std::size_t>(y) * across + i]) << "twice";
            painted[static_cast<std::size_t>(y) * across + i] = true;
        }
    }
    for (int y = 0; y < across; ++y)
        for (int x = 0; x < across; ++x)
            ASSERT_EQ(painted[static_cast<std::size_t>(y) * across + x],
                      code.Dark(x - kQrQuietZone, y - kQrQuietZone))
                << x << "," << y;
}

}  // namespace
}  // namespace velmarine::present
