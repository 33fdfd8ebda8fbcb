// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/design_look.h"

#include <algorithm>

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace velmarine {
namespace {

// The ink's bounds of text drawn black on white in font, an empty rectangle
// for no ink.
QRect InkOf(const QFont& font, const QString& text, QSize room) {
    QImage image(room, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(room.width() / 4, room.height() * 2 / 3), text);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qGray(line[x]) < 128) ink |= QRect(x, y, 1, 1);
    }
    return ink;
}

// Whether family sets a combining circumflex on a tall letter, as a reader
// expects: drawn large, the hat adds ink above the λ, not to its right and
// not far off.
bool SetsMarksOnLetters(const QString& family) {
    static QHash<QString, bool> known;
    if (const auto found = known.constFind(family); found != known.cend()) return *found;
    QFont font(family);
    constexpr int kSize = 40;
    font.setPixelSize(kSize);
    const QSize room(4 * kSize, 3 * kSize);
    const QRect letter = InkOf(font, QStringLiteral("λ"), room);
    const QRect hatted = InkOf(font, QStringLiteral("λ\u0302"), room);
    const int slack = kSize / 12;
    const bool on = !letter.isEmpty() && hatted.right() <= letter.right() + slack &&
                    hatted.left() >= letter.left() - slack && hatted.top() < letter.top() - 1 &&
                    hatted.top() >= letter.top() - kSize / 2;
    known.insert(family, on);
    return on;
}

bool HoldsMark(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isMark(); });
}

struct RoleColour {
    QPalette::ColorRole role;
    QColor active;    // also the inactive group: the window looks the same unfocused
    QColor disabled;  // dimmed, still readable
};

}  // namespace

QPalette DesignPalette() {
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const QColor buttonFace(0xe1, 0xe1, 0xe1);
    const QColor dimmedText(0x5a, 0x5a, 0x5a);
    const RoleColour roles[] = {
        {QPalette::Window, white, white},
        {QPalette::WindowText, black, dimmedText},
        {QPalette::Base, white, QColor(0xf4, 0xf4, 0xf4)},
        {QPalette::AlternateBase, QColor(0xf4, 0xf4, 0xf4), QColor(0xf4, 0xf4, 0xf4)},
        {QPalette::Text, black, dimmedText},
        {QPalette::PlaceholderText, dimmedText, dimmedText},
        {QPalette::Button, buttonFace, buttonFace},
        {QPalette::ButtonText, black, dimmedText},
        {QPalette::BrightText, white, white},
        {QPalette::Light, white, white},
        {QPalette::Midlight, QColor(0xf0, 0xf0, 0xf0), QColor(0xf0, 0xf0, 0xf0)},
        {QPalette::Mid, QColor(0xa0, 0xa0, 0xa0), QColor(0xa0, 0xa0, 0xa0)},
        {QPalette::Dark, QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80)},
        {QPalette::Shadow, QColor(0x40, 0x40, 0x40), QColor(0x40, 0x40, 0x40)},
        {QPalette::Highlight, QColor(0x00, 0x5a, 0xb4), QColor(0xc8, 0xc8, 0xc8)},
        {QPalette::HighlightedText, white, black},
        {QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc), QColor(0xff, 0xff, 0xdc)},
        {QPalette::ToolTipText, black, black},
        {QPalette::Link, QColor(0x00, 0x4c, 0x99), dimmedText},
        {QPalette::LinkVisited, QColor(0x55, 0x1a, 0x8b), dimmedText},
    };
    QPalette palette;
    for (const RoleColour& r : roles) {
        palette.setColor(QPalette::Active, r.role, r.active);
        palette.setColor(QPalette::Inactive, r.role, r.active);
        palette.setColor(QPalette::Disabled, r.role, r.disabled);
    }
    return palette;
}

QFont WindowFont() {
    // Narrow sans fonts come before the generic one: the labels were laid out
    // for a narrow font and a wide one runs them into their boxes.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans Condensed")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

QFont FontForText(const QFont& font, const QString& text) {
    if (!HoldsMark(text)) return font;
    // Sans fonts whose marks sit on their letters on some desktop: the
    // Helvetica and Arial kinds, and the desktops' own sans fonts.
    QStringList families = font.families();
    if (families.isEmpty()) families << font.family();
    families << QStringLiteral("Nimbus Sans") << QStringLiteral("Helvetica")
             << QStringLiteral("Segoe UI") << QStringLiteral("Noto Sans") << QStringLiteral("Arial")
             << QStringLiteral("FreeSans") << QStringLiteral("Liberation Sans Narrow")
             << QStringLiteral("DejaVu Sans");
    for (const QString& family : families)
        if (SetsMarksOnLetters(family)) {
            QFont chosen = font;
            chosen.setFamilies({family});
            return chosen;
        }
    return font;
}

}  // namespace velmarine
