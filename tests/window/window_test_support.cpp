// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_test_support.h"

#include <QToolTip>

namespace velmarine::testing {

void WindowTest::initTestCase() {
    // Several tests close the window; the test program goes on.
    QApplication::setQuitOnLastWindowClosed(false);
    // Called first here so that its static copy is taken now, before any test changes the default
    // locale that cleanup later restores.
    StartLocale();
    startPalette_ = QApplication::palette();
    setUpSuite();
}

void WindowTest::init() {
    if (opens_ == Opens::WindowPerTest) {
        form_ = new TForm1;
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_));
    }
    setUpTest();
}

void WindowTest::cleanup() {
    QToolTip::hideText();
    // Waits until no tooltip is visible, so the next test does not read this test's tip.
    QTRY_VERIFY(!QToolTip::isVisible());
    // form_ is null when the test already deleted its window, and deleting null does nothing.
    delete form_;
    QLocale::setDefault(StartLocale());
    QApplication::setPalette(startPalette_);
    QApplication::setQuitOnLastWindowClosed(false);
}

}  // namespace velmarine::testing
