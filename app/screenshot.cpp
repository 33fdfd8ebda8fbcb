// SPDX-License-Identifier: GPL-3.0-or-later
// Saves a picture of the program's window after a run plotted at once
// ("Tracé auto" = "oui") with the default inputs and the seed 123456789. Usage:
//   velmarine_screenshot FILE.png [WIDTH HEIGHT]
// The window's client area is WIDTH × HEIGHT, by default its design size; a
// larger one shows the charts grown into it, as on a maximized window.
// Meant for the offscreen platform (scripts/screenshot.sh).

#include <cstdio>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "window/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s FILE.png [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    QSize size = velmarine::TForm1::kDesignSize;
    if (argc == 4) {
        bool widthOk = false;
        bool heightOk = false;
        size = QSize(QString::fromLocal8Bit(argv[2]).toInt(&widthOk),
                     QString::fromLocal8Bit(argv[3]).toInt(&heightOk));
        if (!widthOk || !heightOk || size.width() < 1 || size.height() < 1 || size.width() > 8000 ||
            size.height() > 8000) {
            std::fprintf(stderr, "%s: WIDTH and HEIGHT are whole numbers of pixels, 1 to 8000\n",
                         argv[0]);
            return 2;
        }
    }
    velmarine::TForm1 form;
    form.resize(size);
    form.show();
    form.findChild<velmarine::RadioGroup*>(QStringLiteral("RadioGroup1"))->setItemIndex(0);
    // A fixed seed, so that the pictures show the same run every time.
    form.findChild<QLineEdit*>(QStringLiteral("SeedInput"))->setText(QStringLiteral("123456789"));
    form.findChild<QPushButton*>(QStringLiteral("Button1Depart"))->click();
    QApplication::processEvents();
    if (!form.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
