// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/qr.h"

#include <cstdint>

#include <qrcodegen.hpp>

namespace velmarine::present {

QrOutcome QrModules(std::string_view text) {
    QrOutcome out;
    if (text.size() > kQrLongest) {
        out.refusal = QrRefusal(text.size());
        return out;
    }
    // Byte mode whatever the text, as the page's encoder writes it, and the
    // level kept at medium: the library would raise it where the version
    // has room, and the faces' codes would differ in what they survive.
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    try {
        const qrcodegen::QrCode code =
            qrcodegen::QrCode::encodeSegments({qrcodegen::QrSegment::makeBytes(bytes)},
                                              qrcodegen::QrCode::Ecc::MEDIUM, 1, 40, -1, false);
        QrMatrix m;
        m.size = code.getSize();
        m.dark.resize(static_cast<std::size_t>(m.size) * m.size);
        for (int y = 0; y < m.size; ++y)
            for (int x = 0; x < m.size; ++x)
                m.dark[static_cast<std::size_t>(y) * m.size + x] = code.getModule(x, y);
        out.code = std::move(m);
    } catch (const qrcodegen::data_too_long&) {
        // kQrLongest is the library's own limit; this is its word for it.
        out.refusal = QrRefusal(text.size());
    }
    return out;
}

std::string QrSvg(const QrMatrix& code) {
    const std::string side = std::to_string(code.Across());
    const std::string shown = std::to_string(code.Across() * 8);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    for (const std::string& piece :
         {std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 "),
          side, std::string(" "), side, std::string("\" width=\""), shown,
          std::string("\" height=\""), shown,
          std::string("\" shape-rendering=\"crispEdges\">\n<rect width=\""), side,
          std::string("\" height=\""), side,
          std::string("\" fill=\"#ffffff\"/>\n<path fill=\"#000000\" d=\"")})
        svg.append(piece);
    // Each row's runs of dark modules, one rectangle each.
    for (int y = 0; y < code.size; ++y) {
        for (int x = 0; x < code.size;) {
            if (!code.Dark(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < code.size && code.Dark(x, y)) ++x;
            const std::string run = std::to_string(x - start);
            svg.append("M").append(std::to_string(start + kQrQuietZone));
            svg.append(",").append(std::to_string(y + kQrQuietZone));
            svg.append("h").append(run).append("v1h-").append(run).append("z");
        }
    }
    svg.append("\"/>\n</svg>\n");
    return svg;
}

}  // namespace velmarine::present
