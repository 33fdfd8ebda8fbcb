// Saves a picture of the program's window after a run plotted at once
// ("Tracé auto" = "oui") with the default inputs. Usage: velmarine_screenshot FILE.png
// Meant for the offscreen platform (scripts/screenshot.sh).

#include <cstdio>

#include <QApplication>
#include <QPushButton>

#include "window/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
        return 2;
    }
    velmarine::TForm1 form;
    form.resize(velmarine::TForm1::kDesignSize);
    form.show();
    form.findChild<velmarine::RadioGroup*>(QStringLiteral("RadioGroup1"))->setItemIndex(0);
    form.findChild<QPushButton*>(QStringLiteral("Button1Depart"))->click();
    QApplication::processEvents();
    if (!form.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
