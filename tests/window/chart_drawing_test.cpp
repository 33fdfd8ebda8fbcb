// SPDX-License-Identifier: GPL-3.0-or-later
// How the charts are drawn: their fast drawing gives the picture of
// QCustomPlot's plain drawing at several window sizes, zooms and pixel
// ratios; a chart follows the pixel ratio of the screen its window moves to;
// the axes of whole numbers get whole-number ticks.
//
// The program runs on the offscreen platform with three screens of pixel
// ratio 1, 2 and 1.5, so that a window can move between them.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QTest>
#include <QWindow>
#include <qcustomplot.h>

#include "chartdraw/fast_plottables.h"
#include "window/main_window.h"
#include "window_test_support.h"

using namespace velmarine;
using velmarine::testing::Child;
using velmarine::testing::WindowTest;

namespace {

// A pixel differs when one of its channels differs by more than this, out of
// 255. The edges of markers stamped from the nearest 1/64 pixel, outlines
// drawn in pieces and pixels blended in another order stay within about
// twenty steps of the plain drawing, often within a few; a marker, a hatch
// line or an edge out of place differs by far more, up to the whole range.
constexpr int kChannelTolerance = 32;
// At most this many pixels of a chart may differ: the odd edge pixel where
// two rasterizers round the other way. A single red marker out of place
// changes about ten pixels beyond the tolerance, a hatch line hundreds.
constexpr qsizetype kMaxDifferingPixels = 8;

struct Difference {
    qsizetype pixels = 0;  // pixels beyond kChannelTolerance
    int largest = 0;       // the largest channel difference
    qsizetype total = 0;

    bool acceptable() const { return pixels <= kMaxDifferingPixels; }
};

Difference Compare(const QImage& a, const QImage& b) {
    Difference d;
    if (a.size() != b.size()) {
        d.pixels = d.total = std::max<qsizetype>(1, qsizetype(a.width()) * a.height());
        d.largest = 255;
        return d;
    }
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    d.total = qsizetype(x.width()) * x.height();
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int diff = std::max({std::abs(qRed(p[col]) - qRed(q[col])),
                                       std::abs(qGreen(p[col]) - qGreen(q[col])),
                                       std::abs(qBlue(p[col]) - qBlue(q[col])),
                                       std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
            d.largest = std::max(d.largest, diff);
            if (diff > kChannelTolerance) ++d.pixels;
        }
    }
    return d;
}

QString Describe(const Difference& d) {
    return QStringLiteral("%1 of %2 pixels differ by more than %3, largest difference %4")
        .arg(d.pixels)
        .arg(d.total)
        .arg(kChannelTolerance)
        .arg(d.largest);
}

// The chart as it shows on screen, drawn the fast or the plain way.
QImage Picture(QCustomPlot& chart, bool fast) {
    SetFastDrawing(chart, fast);
    chart.replot(QCustomPlot::rpImmediateRefresh);
    const QImage image = chart.grab().toImage();
    SetFastDrawing(chart, true);
    chart.replot(QCustomPlot::rpImmediateRefresh);
    return image;
}

}  // namespace

class ChartDrawingTest : public WindowTest {
    Q_OBJECT

private slots:
    void sameAsPlain_data();
    void sameAsPlain();
    void realDifferencesAreCaught_data();
    void realDifferencesAreCaught();
    void followsPixelRatio_data();
    void followsPixelRatio();
    void ratioChangeEvent();
    void wholeNumberTicks_data();
    void wholeNumberTicks();

private:
    QCustomPlot* chart(const QString& name) const { return Child<QCustomPlot>(form_, name); }
    void run(int lambda);
    // Compares the fast and the plain picture of the chart, and after a zoom
    // step and a pan step.
    void compareViews(QCustomPlot& chart);
};

void ChartDrawingTest::run(int lambda) {
    Child<QSpinBox>(form_, QStringLiteral("SpinEdit2"))->setValue(lambda);
    Child<QSpinBox>(form_, QStringLiteral("SpinEdit1"))->setValue(60000);
    Child<RadioGroup>(form_, QStringLiteral("RadioGroup1"))->setItemIndex(0);
    Child<QPushButton>(form_, QStringLiteral("Button1Depart"))->click();
    QCOMPARE(velmarine::testing::Series(form_, 1)->interface1D()->dataCount(), 60000);
}

void ChartDrawingTest::compareViews(QCustomPlot& chart) {
    for (const char* view : {"fitted", "zoomed in", "panned"}) {
        if (QByteArray(view) == "zoomed in") {
            chart.xAxis->scaleRange(
                0.6, chart.xAxis->range().center() * 0.9 + chart.xAxis->range().lower * 0.1);
            chart.yAxis->scaleRange(0.7, chart.yAxis->range().center());
        } else if (QByteArray(view) == "panned") {
            chart.xAxis->moveRange(chart.xAxis->range().size() * 0.13);
            chart.yAxis->moveRange(-chart.yAxis->range().size() * 0.07);
        }
        const Difference d = Compare(Picture(chart, true), Picture(chart, false));
        QVERIFY2(d.acceptable(),
                 qPrintable(QStringLiteral("%1, %2: %3")
                                .arg(chart.objectName(), QLatin1String(view), Describe(d))));
    }
}

void ChartDrawingTest::sameAsPlain_data() {
    QTest::addColumn<int>("lambda");
    QTest::addColumn<QSize>("client");

    // Bars with points (lambda 49) and an area with curves (lambda 50000);
    // the window is resized in between, so that what the fast drawing keeps
    // from one size must not show at the next.
    for (int lambda : {49, 50000})
        for (const QSize size : {TForm1::kDesignSize, QSize(1920, 1080), QSize(1093, 560)})
            QTest::addRow("lambda %d, %d x %d", lambda, size.width(), size.height())
                << lambda << size;
}

void ChartDrawingTest::sameAsPlain() {
    QFETCH(int, lambda);
    QFETCH(QSize, client);

    run(lambda);
    for (const QSize size : {QSize(1600, 900), client}) {
        form_->resize(size);
        QTRY_COMPARE(form_->size(), size);
        for (const char* name : {"Chart1", "Chart2"}) {
            QCustomPlot* c = chart(QLatin1String(name));
            QVERIFY(c);
            compareViews(*c);
            if (QTest::currentTestFailed()) return;
        }
    }
}

void ChartDrawingTest::realDifferencesAreCaught_data() {
    QTest::addColumn<QString>("change");

    QTest::newRow("one marker out of place") << "one marker";
    QTest::newRow("markers one pixel larger") << "marker size";
    QTest::newRow("markers one pixel lower") << "marker place";
    QTest::newRow("bars without hatch") << "hatch";
}

void ChartDrawingTest::realDifferencesAreCaught() {
    QFETCH(QString, change);

    // The plain picture of a slightly different chart must not pass for the
    // fast picture of the chart itself.
    run(49);
    form_->resize(1920, 1080);
    QTRY_COMPARE(form_->size(), QSize(1920, 1080));
    const bool bars = change == QStringLiteral("hatch");
    QCustomPlot* c = chart(QLatin1String(bars ? "Chart2" : "Chart1"));
    const QImage fast = Picture(*c, true);

    auto* values = qobject_cast<QCPGraph*>(velmarine::testing::Series(form_, 1));
    auto* tally = qobject_cast<QCPBars*>(velmarine::testing::Series(form_, 2));
    QVERIFY(values && tally);
    if (change == QStringLiteral("one marker")) {
        // Into the empty margin above the highest value.
        (values->data()->begin() + 29999)->value = c->yAxis->range().upper - 0.2;
    } else if (change == QStringLiteral("marker size")) {
        QCPScatterStyle style = values->scatterStyle();
        style.setSize(style.size() + 1);
        values->setScatterStyle(style);
    } else if (change == QStringLiteral("marker place")) {
        c->yAxis->moveRange(c->yAxis->pixelToCoord(0) - c->yAxis->pixelToCoord(1));
    } else {
        tally->setBrush(Qt::red);
    }
    const Difference d = Compare(fast, Picture(*c, false));
    QVERIFY2(!d.acceptable(), qPrintable(Describe(d)));
}

void ChartDrawingTest::followsPixelRatio_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<double>("ratio");

    QTest::newRow("to a screen of ratio 2") << "two" << 2.0;
    QTest::newRow("to a screen of ratio 1.5") << "three" << 1.5;
}

void ChartDrawingTest::followsPixelRatio() {
    QFETCH(QString, screen);
    QFETCH(double, ratio);

    const auto named = [](const QString& name) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        const auto it = std::find_if(screens.begin(), screens.end(),
                                     [&](const QScreen* s) { return s->name() == name; });
        return it == screens.end() ? nullptr : *it;
    };
    QScreen* target = named(screen);
    QScreen* first = named(QStringLiteral("one"));
    QVERIFY(target && first);
    // QT_SCALE_FACTOR multiplies every screen's ratio, so read them back.
    const double startRatio = first->devicePixelRatio();
    ratio = target->devicePixelRatio();
    QVERIFY(ratio > startRatio);
    run(49);
    form_->resize(1093, 560);
    QTRY_COMPARE(form_->size(), QSize(1093, 560));
    QCOMPARE(chart(QStringLiteral("Chart1"))->bufferDevicePixelRatio(), startRatio);

    // The window moves: the charts draw at the new ratio, and their fast
    // drawing still gives the plain picture, at device resolution.
    form_->windowHandle()->setScreen(target);
    for (const char* name : {"Chart1", "Chart2"}) {
        QCustomPlot* c = chart(QLatin1String(name));
        QTRY_COMPARE(c->devicePixelRatio(), ratio);
        QTRY_COMPARE(c->bufferDevicePixelRatio(), ratio);
        const QImage fast = Picture(*c, true);
        QCOMPARE(fast.size(), (QSizeF(c->size()) * ratio).toSize());
        compareViews(*c);
        if (QTest::currentTestFailed()) return;
    }
    run(50000);
    compareViews(*chart(QStringLiteral("Chart2")));
    if (QTest::currentTestFailed()) return;

    // And back.
    form_->windowHandle()->setScreen(first);
    QTRY_COMPARE(chart(QStringLiteral("Chart1"))->bufferDevicePixelRatio(), startRatio);
    QTRY_COMPARE(chart(QStringLiteral("Chart2"))->bufferDevicePixelRatio(), startRatio);
}

void ChartDrawingTest::ratioChangeEvent() {
    // A chart whose buffers kept another ratio catches up when told that its
    // screen changed, and at its next paint otherwise.
    for (const QEvent::Type type : {QEvent::ScreenChangeInternal, QEvent::Paint}) {
        QCustomPlot* c = chart(QStringLiteral("Chart1"));
        c->setBufferDevicePixelRatio(3);
        if (type == QEvent::Paint) {
            c->repaint();
        } else {
            QEvent event(type);
            QApplication::sendEvent(c, &event);
        }
        QCOMPARE(c->bufferDevicePixelRatio(), c->devicePixelRatio());
    }
}

void ChartDrawingTest::wholeNumberTicks_data() {
    QTest::addColumn<QString>("chartName");
    QTest::addColumn<bool>("keyAxis");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");

    for (const char* name : {"Chart1", "Chart2"})
        for (bool key : {true, false})
            for (const auto& [lower, upper] : {std::pair{0.0, 1.0},
                                               {-0.5, 2.5},
                                               {0.5, 1.5},
                                               {0.0, 3.0},
                                               {10.2, 17.9},
                                               {47.5, 52.5},
                                               {0.0, 7.35},
                                               {1.0, 12.0},
                                               {0.5, 1000.5},
                                               {-3.0, 60000.0}})
                QTest::addRow("%s, %s axis, %g to %g", name, key ? "key" : "value", lower, upper)
                    << QString::fromLatin1(name) << key << lower << upper;
}

void ChartDrawingTest::wholeNumberTicks() {
    QFETCH(QString, chartName);
    QFETCH(bool, keyAxis);
    QFETCH(double, lower);
    QFETCH(double, upper);

    QCustomPlot* c = chart(chartName);
    QCPAxis* axis = keyAxis ? c->xAxis : c->yAxis;
    QVector<double> ticks, subTicks;
    axis->ticker()->generate(QCPRange(lower, upper), QLocale::c(), QLatin1Char('g'), 6, ticks,
                             &subTicks, nullptr);
    QVERIFY(!ticks.isEmpty());
    int inside = 0;
    for (double t : ticks) {
        QVERIFY2(t == std::floor(t), qPrintable(QString::number(t)));
        if (t >= lower && t <= upper) ++inside;
    }
    QVERIFY2(inside >= 1, "a whole number in the range gets a tick");
    for (double t : subTicks) QVERIFY2(t == std::floor(t), qPrintable(QString::number(t)));

    // Chart1 keeps four minor ticks between major ones once the step allows.
    if (chartName == QStringLiteral("Chart1") && ticks.size() >= 2 && ticks[1] - ticks[0] >= 5) {
        const double step = ticks[1] - ticks[0];
        const auto between = std::count_if(subTicks.begin(), subTicks.end(),
                                           [&](double t) { return t > ticks[0] && t < ticks[1]; });
        QVERIFY2(between == 4 || std::fmod(step, 5) != 0, qPrintable(QString::number(step)));
    }
}

// Three offscreen screens side by side, of pixel ratio 1, 2 and 1.5.
int main(int argc, char* argv[]) {
    QTemporaryFile screens;
    if (!screens.open()) return 1;
    screens.write(R"({"screens": [
        {"name": "one", "x": 0, "y": 0, "width": 3840, "height": 2160, "dpr": 1},
        {"name": "two", "x": 3840, "y": 0, "width": 1920, "height": 1080, "dpr": 2},
        {"name": "three", "x": 5760, "y": 0, "width": 2560, "height": 1440, "dpr": 1.5}]})");
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    ChartDrawingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "chart_drawing_test.moc"
