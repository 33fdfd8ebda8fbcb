// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "window/main_window.h"

namespace {

// The program's icon, drawn from its SVG at the usual icon sizes. Drawn here,
// not left to Qt's SVG plugins, so that the library it needs is linked and a
// package built from this program depends on it.
QIcon ProgramIcon() {
    QSvgRenderer svg(QStringLiteral(":/velmarine.svg"));
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmarine"));
    QApplication::setApplicationVersion(QStringLiteral(VELMARINE_VERSION));
    // Lets Wayland compositors match the window to velmarine.desktop and its icon.
    QApplication::setDesktopFileName(QStringLiteral("velmarine"));
    QApplication::setWindowIcon(ProgramIcon());
    velmarine::TForm1 form;
    form.showMaximized();
    return app.exec();
}
