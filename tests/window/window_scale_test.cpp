// SPDX-License-Identifier: GPL-3.0-or-later
// The view scale beyond the form: "Aide", the data dialog, the table, the
// urn, the charts' and the boxes' context menus and the tips take their
// texts at the form's scale and give them back at Ctrl+0; the urn's axes
// tick on whole numbers only; the hat of λ̂ sits on its letter in the charts
// and their saved pictures.

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>
#include <qcustomplot.h>

#include "present/chart_looks.h"
#include "present/data_input.h"
#include "present/form.h"
#include "present/help.h"
#include "window/chart_export.h"
#include "window/charts.h"
#include "window/data_dialog.h"
#include "window/design_look.h"
#include "window/fit_table_window.h"
#include "window/help_panel.h"
#include "window/main_window.h"
#include "window/process_panel.h"
#include "window/radio_group.h"
#include "window/urn_window.h"
#include "window/view_scale.h"
#include "window_test_support.h"

using namespace velmarine;
using namespace velmarine::testing;

namespace {

// QFontInfo reports the pixel size of the font actually matched, so fonts set in points and fonts
// set in pixels are compared on one measure.
int PixelsOf(const QFont& font) { return QFontInfo(font).pixelSize(); }

// The ink's bounds of text drawn black on white, empty for no ink.
QRect InkOf(const QFont& font, const QString& text) {
    // The image leaves two line heights left of the text and three above its baseline, so marks
    // stacked over a letter stay inside it. For a 20 px line height, the text is drawn at (40, 60)
    // in an image 80 px tall and its advance plus 80 px wide.
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 4 * metrics.height(), 4 * metrics.height(),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own scope so that it ends, with its drawing done, before the
        // pixels are read below.
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(2 * metrics.height(), 3 * metrics.height()), text);
    }
    QRect ink;
    // Any pixel darker than mid grey counts as ink, so antialiased edges count too. The bounds
    // grow one pixel rectangle at a time and stay empty when nothing was drawn.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    return ink;
}

// The tooltip's label on show, if any.
QWidget* ShownTip() {
    // Qt shows tips in a top-level widget of class QTipLabel, matched here by its class name. A
    // hidden one left from an earlier tip does not count.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) return w;
    return nullptr;
}

}  // namespace

class WindowScaleTest : public WindowTest {
    Q_OBJECT

private slots:
    void everyWindowMenuAndTipTakesTheScale_data();
    void everyWindowMenuAndTipTakesTheScale();
    void urnTicksFallOnWholeNumbers_data();
    void urnTicksFallOnWholeNumbers();
    void estimateHatSitsOnItsLetter();

private:
    // Runs with a fixed seed, so every call with the same λ and n draws the same values. Item 0 of
    // RadioGroup1 is chosen for a plot and item 1 for none, and the wait allows up to 60 s for the
    // form to stop being busy.
    void run(int lambda, int n, bool plot);
    QCustomPlot* chart(const char* name) const {
        return Child<QCustomPlot>(form_, QLatin1String(name));
    }
    // Entries of the chart menus are looked up as named QAction children of Chart2.
    QAction* entry(const char* name) const {
        return Child<QAction>(chart("Chart2"), QLatin1String(name));
    }
    // Opens "Aide", "Données…", the table, the process and the urn as a user does.
    void openEveryWindow();
    QList<QWidget*> windows() const;
};

void WindowScaleTest::run(int lambda, int n, bool plot) {
    Child<QSpinBox>(form_, QStringLiteral("SpinEdit2"))->setValue(lambda);
    Child<QSpinBox>(form_, QStringLiteral("SpinEdit1"))->setValue(n);
    Child<RadioGroup>(form_, QStringLiteral("RadioGroup1"))->setItemIndex(plot ? 0 : 1);
    Child<QLineEdit>(form_, QStringLiteral("SeedInput"))->setText(QStringLiteral("123456789"));
    Child<QPushButton>(form_, QStringLiteral("Button1Depart"))->click();
    QVERIFY(QTest::qWaitFor([this] { return !form_->isBusy(); }, 60000));
}

// Emitting aboutToShow does what opening each chart menu would do before its entries are
// triggered, so they are in the state a user finds. The urn opens last, matching its last place in
// windows().
void WindowScaleTest::openEveryWindow() {
    Child<QPushButton>(form_, QLatin1String(present::help::kHelpButton.name))->click();
    Child<QPushButton>(form_, QLatin1String(present::form::kDataButtonControl.place.name))->click();
    auto* menu = Child<QMenu>(chart("Chart2"), QStringLiteral("ChartMenu"));
    QMetaObject::invokeMethod(menu, "aboutToShow");
    entry(present::kOpenTable.name)->trigger();
    auto* valuesMenu = Child<QMenu>(chart("Chart1"), QStringLiteral("ChartMenu"));
    QMetaObject::invokeMethod(valuesMenu, "aboutToShow");
    Child<QAction>(chart("Chart1"), QLatin1String(present::kOpenProcess.name))->trigger();
    entry(present::kOpenUrn.name)->trigger();
}

// The order here (help, data, table, process, urn) is the order the probes are built in, and the
// loops that pair windows()[i] with probes[i] rely on it. A window that findChild does not find
// gives a null entry.
QList<QWidget*> WindowScaleTest::windows() const {
    return {form_->findChild<HelpPanel*>(QStringLiteral("HelpView")),
            form_->findChild<DataDialog*>(QStringLiteral("DataView")),
            form_->findChild<FitTableWindow*>(QStringLiteral("TableView")),
            form_->findChild<ProcessPanel*>(QStringLiteral("ProcessView")),
            form_->findChild<UrnWindow*>(QStringLiteral("UrnView"))};
}

// Each row presses Ctrl++ "steps" times from scale 1 and expects kViewScales[steps]. With
// openFirst, the keys go to the urn window instead of the form, so the shortcut is tried from
// another window and on windows already open.
void WindowScaleTest::everyWindowMenuAndTipTakesTheScale_data() {
    QTest::addColumn<int>("steps");       // presses of Ctrl++
    QTest::addColumn<bool>("openFirst");  // the windows open before the scale grows
    QTest::newRow("scale 2, windows opened after") << 4 << false;
    QTest::newRow("scale 2, windows open, Ctrl++ in the urn") << 4 << true;
    QTest::newRow("scale 2.5, windows opened after") << 5 << false;
}

void WindowScaleTest::everyWindowMenuAndTipTakesTheScale() {
    QFETCH(int, steps);
    QFETCH(bool, openFirst);
    const double scale = present::kViewScales[static_cast<std::size_t>(steps)];

    // Each window's designed size and font, at scale 1.
    std::vector<std::unique_ptr<QWidget>> probes;
    probes.emplace_back(new HelpPanel(nullptr));
    probes.emplace_back(new DataDialog(nullptr, [](present::DataSample) { return true; }));
    probes.emplace_back(new FitTableWindow(nullptr));
    probes.emplace_back(new ProcessPanel(nullptr));
    probes.emplace_back(new UrnWindow(nullptr));
    // The desktop's font size, which Ctrl+0 must give back.
    const int startPixels = PixelsOf(probes.front()->font());

    // A plotted run comes first, so the table, process view and urn have a run to show.
    run(49, 1000, true);
    QWidget* pressed = form_;
    if (openFirst) {
        openEveryWindow();
        pressed = windows().back();
        // The urn is made the active window so that the key clicks sent to it are handled as if
        // typed there.
        QApplication::setActiveWindow(pressed);
        QVERIFY(QTest::qWaitForWindowActive(pressed));
    }
    for (int i = 0; i < steps; ++i) QTest::keyClick(pressed, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(form_->viewScale(), scale);
    // Opened only now, the windows must take the scale already in force.
    if (!openFirst) openEveryWindow();

    const int formPixels = PixelsOf(form_->font());
    // At least 20 px shows that the form's own font grew, and every later check measures against
    // it.
    QVERIFY2(formPixels >= 20, qPrintable(QString::number(formPixels)));
    // Logs which font falls short and by how much before failing, since QVERIFY alone names only
    // the expression.
    const auto atLeastTheForm = [formPixels](const QFont& font, const QString& what) {
        const int pixels = PixelsOf(font);
        if (pixels >= formPixels) return true;
        qWarning("%s: %d px beside the form's %d", qPrintable(what), pixels, formPixels);
        return false;
    };

    // Every widget of every window, and the urn chart's texts.
    const QRect room = form_->screen()->availableGeometry();
    for (std::size_t i = 0; i < probes.size(); ++i) {
        QWidget* window = windows()[static_cast<qsizetype>(i)];
        QVERIFY(window && window->isVisible());
        QList<QWidget*> parts = window->findChildren<QWidget*>();
        // The window itself is checked along with all its descendants.
        parts.prepend(window);
        for (QWidget* w : parts)
            QVERIFY(atLeastTheForm(w->font(), window->objectName() + QLatin1Char('/') +
                                                  w->metaObject()->className() + QLatin1Char(' ') +
                                                  w->objectName()));
        // Sized for the scale, within the screen unless its texts need more.
        const QSize designed = probes[i]->property(kDesignedSizeProperty).toSize();
        QVERIFY(designed.isValid());
        // Retried, since a resize may land after further events. The expected size is the designed
        // one times the scale, rounded, capped by the screen's free room, then raised to the
        // minimum size, which therefore wins over the screen. A 400×300 design at scale 2.5
        // becomes 1000×750 on a large enough screen.
        QTRY_COMPARE(window->size(),
                     QSize(qRound(designed.width() * scale), qRound(designed.height() * scale))
                         .boundedTo(room.size())
                         .expandedTo(window->minimumSize()));
    }
    auto* urnChart = Child<QCustomPlot>(windows().back(), QStringLiteral("UrnChart"));
    for (QCPAxis* axis : {urnChart->xAxis, urnChart->yAxis}) {
        QVERIFY(atLeastTheForm(axis->tickLabelFont(), QStringLiteral("urn ticks")));
        QVERIFY(atLeastTheForm(axis->labelFont(), QStringLiteral("urn axis label")));
    }
    QVERIFY(atLeastTheForm(urnChart->legend->font(), QStringLiteral("urn legend")));
    // The process view's small charts, their titles and legends.
    const QList<SmallChartView*> smallCharts =
        form_->findChild<ProcessPanel*>(QStringLiteral("ProcessView"))
            ->findChildren<SmallChartView*>();
    // The process view holds exactly four small charts.
    QCOMPARE(smallCharts.size(), 4);
    for (SmallChartView* small : smallCharts) {
        for (QCPAxis* axis : {small->xAxis, small->yAxis}) {
            QVERIFY(atLeastTheForm(axis->tickLabelFont(), small->objectName() + " ticks"));
            QVERIFY(atLeastTheForm(axis->labelFont(), small->objectName() + " axis label"));
        }
        QVERIFY(atLeastTheForm(small->legend->font(), small->objectName() + " legend"));
        // Each small chart's title is the text element in the first cell of its layout.
        auto* title = qobject_cast<QCPTextElement*>(small->plotLayout()->element(0, 0));
        QVERIFY(title && atLeastTheForm(title->font(), small->objectName() + " title"));
    }

    // The charts' menus and a box's own menu, entry by entry.
    const std::unique_ptr<QMenu> editMenu(
        Child<QLineEdit>(form_, QStringLiteral("SeedInput"))->createStandardContextMenu());
    for (QMenu* menu :
         {Child<QMenu>(chart("Chart1"), QStringLiteral("ChartMenu")),
          Child<QMenu>(chart("Chart2"), QStringLiteral("ChartMenu")), editMenu.get()}) {
        QVERIFY(atLeastTheForm(menu->font(), QStringLiteral("menu")));
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                QVERIFY(atLeastTheForm(action->font().resolve(menu->font()), action->text()));
    }

    // A box's tip, and a chart's.
    auto* seed = Child<QLineEdit>(form_, QStringLiteral("SeedInput"));
    // The tip is shown at the box's lower left, as hovering would show it, and the check waits
    // until a tip label is visible.
    QToolTip::showText(seed->mapToGlobal(QPoint(0, seed->height())), seed->toolTip(), seed);
    QTRY_VERIFY(ShownTip());
    QVERIFY(atLeastTheForm(ShownTip()->font(), QStringLiteral("tip")));

    // Ctrl+0 gives every window its designed size and the desktop's fonts back.
    QApplication::setActiveWindow(form_);
    QVERIFY(QTest::qWaitForWindowActive(form_));
    QTest::keyClick(form_, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(form_->viewScale(), 1.0);
    for (std::size_t i = 0; i < probes.size(); ++i) {
        QWidget* window = windows()[static_cast<qsizetype>(i)];
        // Every window's font returns to the desktop's pixel size, not merely to some smaller one.
        QCOMPARE(PixelsOf(window->font()), startPixels);
        const QSize designed = probes[i]->property(kDesignedSizeProperty).toSize();
        QTRY_COMPARE(window->size(),
                     designed.boundedTo(room.size()).expandedTo(window->minimumSize()));
    }
    // The chart menu's font returns to the desktop's size too.
    QCOMPARE(PixelsOf(Child<QMenu>(chart("Chart2"), QStringLiteral("ChartMenu"))->font()),
             PixelsOf(probes.front()->font()));
}

void WindowScaleTest::urnTicksFallOnWholeNumbers_data() {
    QTest::addColumn<int>("lambda");
    // The λ values span from small to large, so whole-number ticks are checked over urn ranges of
    // very different widths.
    for (const int lambda : {1, 2, 5, 12, 49, 1000}) QTest::addRow("λ = %d", lambda) << lambda;
}

void WindowScaleTest::urnTicksFallOnWholeNumbers() {
    QFETCH(int, lambda);
    // A run without a plot is enough for the urn, which is opened from Chart2's entry.
    run(lambda, 1000, false);
    entry(present::kOpenUrn.name)->trigger();
    auto* window = form_->findChild<UrnWindow*>(QStringLiteral("UrnView"));
    QVERIFY(window && window->isVisible());
    auto* urnChart = Child<QCustomPlot>(window, QStringLiteral("UrnChart"));
    // Replotting computes the tick vectors for the range now set.
    urnChart->replot();
    for (QCPAxis* axis : {urnChart->xAxis, urnChart->yAxis}) {
        QVERIFY(!axis->tickVector().isEmpty());
        // The ticks drawn, and the minor ticks between them.
        QVector<double> ticks;
        QVector<double> subTicks;
        // The ticker is asked again for the ticks and their minor ticks over the same range.
        // Comparing these ticks with the drawn ones ties the minor ticks to what was actually
        // drawn.
        axis->ticker()->generate(axis->range(), QLocale(), 'g', 6, ticks, &subTicks, nullptr);
        QCOMPARE(ticks, axis->tickVector());
        for (const QVector<double>& marks : {ticks, subTicks})
            for (const double t : marks)
                QVERIFY2(t == std::round(t), qPrintable(QStringLiteral("tick at %1 on %2 .. %3")
                                                            .arg(t)
                                                            .arg(axis->range().lower)
                                                            .arg(axis->range().upper)));
    }
}

// With loaded data the estimate line reads "λ̂ = …": on Chart2, in its saved
// picture and in "Aide" the hat adds ink above the λ, never to its right.
void WindowScaleTest::estimateHatSitsOnItsLetter() {
    // Loading the data set at index 1 through the dialog gives a run whose estimate line appears
    // on Chart2. The wait allows up to 60 s.
    Child<QPushButton>(form_, QLatin1String(present::form::kDataButtonControl.place.name))->click();
    auto* dialog = form_->findChild<DataDialog*>(QStringLiteral("DataView"));
    QVERIFY(dialog);
    Child<QComboBox>(dialog, QLatin1String(present::form::kDataSetName))->setCurrentIndex(1);
    dialog->apply();
    QVERIFY(QTest::qWaitFor([this] { return !form_->isBusy(); }, 60000));
    QCustomPlot* tally = chart("Chart2");
    const QString line = ChartLineText(*tally, QLatin1String(present::kEstimateLine));
    // The line starts with λ followed by U+0302, the combining circumflex that draws the hat.
    QVERIFY2(line.startsWith(QStringLiteral("λ\u0302")), qPrintable(line));

    // The fonts the line is drawn in, on screen and in saved pictures, and
    // the font a picture's caption line takes.
    QList<QFont> fonts;
    // The line's own element is found among the cells of the first column by its text, and it must
    // be there exactly once.
    for (int r = 0; r < tally->plotLayout()->rowCount(); ++r)
        if (auto* t = qobject_cast<QCPTextElement*>(tally->plotLayout()->element(r, 0));
            t && t->text() == line)
            fonts << t->font();
    QCOMPARE(fonts.size(), 1);
    // FontForText gives the font a saved picture draws the line in.
    fonts << FontForText(tally->font(), line);
    // "Aide", whose texts of the boxes say λ̂ too.
    Child<QPushButton>(form_, QLatin1String(present::help::kHelpButton.name))->click();
    auto* helpText = Child<QTextBrowser>(form_, QStringLiteral("HelpText"));
    QVERIFY(helpText && helpText->toPlainText().contains(QStringLiteral("λ\u0302")));
    fonts << helpText->font();
    // Each font is copied and set to 40 px, large enough that a hat out of place by a few pixels
    // shows. The hatted ink must stay within 3 px of the bare letter's right edge and reach higher
    // than its top: if the bare λ's ink ends at x = 61, the hatted text may end at 64 at most.
    for (QFont font : fonts) {
        font.setPixelSize(40);
        const QRect letter = InkOf(font, QStringLiteral("λ"));
        const QRect hatted = InkOf(font, QStringLiteral("λ\u0302"));
        QVERIFY(!letter.isEmpty());
        QVERIFY2(hatted.right() <= letter.right() + 3 && hatted.top() < letter.top(),
                 qPrintable(QFontInfo(font).family()));
    }
}

QTEST_MAIN(WindowScaleTest)
#include "window_scale_test.moc"
