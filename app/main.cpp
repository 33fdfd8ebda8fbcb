// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "window/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    velmarine::TForm1 form;
    form.showMaximized();
    return app.exec();
}
