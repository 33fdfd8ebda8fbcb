// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A page's link as a QR code, for a phone's camera: the modules of the code
// as a square of dark and light, drawn by each face's own renderer (the
// command line's SVG here, the page's canvas), with the quiet zone of light
// modules every reader needs around it.
//
// Every face encodes the same text the same way, so that the same link gives
// the same code module for module: the text's bytes in byte mode, at the
// medium error-correction level (about 15 % of the code may be lost), never
// raised to a higher level, in the smallest version that holds them, with
// the mask the encoder finds best. The encoder is Project Nayuki's QR Code
// generator: Debian's libqrcodegencpp for the command line (qr.cpp, in
// velmarine_qr, which the page's module does not build), and the same
// release in TypeScript for the page (web/src/qr.ts), from npm.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "present/catalogue.h"

namespace velmarine::present {

// The light modules a renderer leaves around the code on every side.
inline constexpr int kQrQuietZone = 4;
// The most bytes a code holds at the medium level: version 40, byte mode.
inline constexpr std::size_t kQrLongest = 2331;

// A code's modules, without the quiet zone.
struct QrMatrix {
    int size = 0;            // modules across, and down: 21 to 177
    std::vector<bool> dark;  // size·size, row by row from the top left
    bool Dark(int x, int y) const {
        return x >= 0 && y >= 0 && x < size && y < size &&
               dark[static_cast<std::size_t>(y) * size + x];
    }
    // Modules across with the quiet zone on both sides.
    int Across() const { return size + 2 * kQrQuietZone; }
};

// The code of text, or the refusal that says why there is none.
struct QrOutcome {
    std::optional<QrMatrix> code;
    std::string refusal;  // empty when code is set
};

// The QR code of text's bytes (UTF-8 for a text beyond ASCII); refused, with
// QrRefusal's line, when they are more than kQrLongest.
QrOutcome QrModules(std::string_view text);

// The code as an SVG document: a white square of the quiet zone and the
// code, and one path of the dark modules, in a viewBox of one unit a module
// shown at 8 px a module; nothing outside it referred to, nothing of the
// text written in it.
std::string QrSvg(const QrMatrix& code);

// The line that refuses a text of length bytes, too long for a code.
inline std::string QrRefusal(std::size_t length) {
    return Filled(Translated("trop long pour un code QR : {length} octets, au plus {longest}"),
                  {{"length", std::to_string(length)}, {"longest", std::to_string(kQrLongest)}});
}

}  // namespace velmarine::present
