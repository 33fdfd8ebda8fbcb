// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/design_look.h"

namespace velmarine {
namespace {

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

}  // namespace velmarine
