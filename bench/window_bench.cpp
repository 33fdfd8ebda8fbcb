// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the window on the offscreen platform: runs with and without the
// automatic plot, the plotting time and a full render of both charts, a
// replot, and the cost of the bare yields that a run makes, all measured in
// one process for N = 60000 values. Then, for each chart at the design size,
// 1920 x 1080 and 3840 x 2160: a replot, one pan step and one zoom step, with
// the charts' fast drawing and with QCustomPlot's plain drawing side by side.
//
//   QT_QPA_PLATFORM=offscreen window_bench [--repetitions R] [--quick] [--charts-only]
//                                          [--fast-only] [--size WxH] [--lambda L] [--live]
//                                          [--process]
//
// Each figure is the median of R repetitions (default 5; the chart figures
// take 3 R samples). --quick makes one small repetition at the design size,
// to check that the program works; --charts-only leaves out the runs and
// gives the chart figures alone. --fast-only leaves out the plain drawing,
// --size and --lambda keep one window size and one mean: with these a
// profiler (valgrind --tool=callgrind) sees the fast drawing alone.
// --live gives the animation's figures alone, at 1920 x 1080: the time each
// frame of a whole run at "1000 par s" keeps the event loop busy (median and
// maximum, over the run and over its last three seconds), and a run of N
// values at "au plus vite" beside the plain run, both with the automatic plot,
// with the animated run's frames and their busy time. --process gives the
// "Processus" view's figures alone: opening it on a plotted run at λ = 49 and
// 50000, and a frame of a zoom, a pan and a cursor step of its time line.
// --class gives the class view's figures alone: the draw of M = 30 and
// M = 1000 pupils of N = 60000 values at λ = 50000, from "Tirer la classe" to
// the rows and charts on screen, and the longest the event loop waited
// between two of its turns meanwhile.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWheelEvent>
#include <qcustomplot.h>

#include "chartdraw/fast_plottables.h"
#include "present/link.h"
#include "window/charts.h"
#include "window/class_panel.h"
#include "window/main_window.h"
#include "window/process_panel.h"

using velmarine::RadioGroup;
using velmarine::TForm1;
namespace present = velmarine::present;

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <typename F>
double Milliseconds(F&& f) {
    QElapsedTimer timer;
    timer.start();
    f();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Peak resident memory of this process, from the kernel's own record.
long PeakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

struct Window {
    TForm1 form;
    QSpinBox* points = form.findChild<QSpinBox*>(QStringLiteral("SpinEdit1"));
    QSpinBox* mean = form.findChild<QSpinBox*>(QStringLiteral("SpinEdit2"));
    RadioGroup* autoPlot = form.findChild<RadioGroup*>(QStringLiteral("RadioGroup1"));
    QPushButton* depart = form.findChild<QPushButton*>(QStringLiteral("Button1Depart"));
    QPushButton* trace = form.findChild<QPushButton*>(QStringLiteral("Button3Trace"));
    QLineEdit* plotSeconds = form.findChild<QLineEdit*>(QStringLiteral("Edit14"));
    QCustomPlot* chart1 = form.findChild<QCustomPlot*>(QStringLiteral("Chart1"));
    QCustomPlot* chart2 = form.findChild<QCustomPlot*>(QStringLiteral("Chart2"));

    double run(int lambda, int n, bool plot) {
        mean->setValue(lambda);
        points->setValue(n);
        autoPlot->setItemIndex(plot ? 0 : 1);
        return Milliseconds([&] { depart->click(); });
    }
    double renderBoth() {
        return Milliseconds([&] {
            chart1->replot(QCustomPlot::rpImmediateRefresh);
            chart2->replot(QCustomPlot::rpImmediateRefresh);
        });
    }
    // The plotting time the window shows, in milliseconds.
    double shownPlotting() const {
        return QLocale().toDouble(plotSeconds->text().trimmed()) * 1000;
    }
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Milliseconds from the action to the end of the chart's next paint, with the
// event loop running in between as it would for a user's gesture.
template <typename F>
double UntilPainted(const PaintCounter& counter, F&& action) {
    return Milliseconds([&] {
        const int before = counter.paints;
        action();
        QElapsedTimer guard;
        guard.start();
        while (counter.paints == before && guard.elapsed() < 10000)
            QCoreApplication::processEvents();
    });
}

struct ChartTimes {
    std::vector<double> replot, pan, zoom;
};

// One replot with nothing changed, one pan step of a left-button drag and one
// zoom step of the wheel, each until the chart has painted itself; the chart
// is fitted to its data before and after.
void TimeChart(QCustomPlot& chart, void (*fit)(QCustomPlot&), int step, ChartTimes& times) {
    static PaintCounter* counters[2] = {};
    PaintCounter*& counter = counters[chart.objectName() == QStringLiteral("Chart1") ? 0 : 1];
    if (!counter) counter = new PaintCounter(&chart);

    fit(chart);
    chart.replot(QCustomPlot::rpImmediateRefresh);
    times.replot.push_back(
        UntilPainted(*counter, [&] { chart.replot(QCustomPlot::rpImmediateRefresh); }));

    const QPointF centre = QRectF(chart.axisRect()->rect()).center();
    const auto mouse = [&](QEvent::Type type, const QPointF& at, Qt::MouseButton button,
                           Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, chart.mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&chart, &event);
    };
    mouse(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    const QPointF to = centre + QPointF(step % 2 ? -15 : 15, step % 2 ? 10 : -10);
    times.pan.push_back(UntilPainted(
        *counter, [&] { mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton); }));
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    fit(chart);
    chart.replot(QCustomPlot::rpImmediateRefresh);

    times.zoom.push_back(UntilPainted(*counter, [&] {
        QWheelEvent wheel(centre, chart.mapToGlobal(centre), QPoint(),
                          QPoint(0, step % 2 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&chart, &wheel);
    }));
    fit(chart);
    chart.replot(QCustomPlot::rpImmediateRefresh);
}

// Measures how long the event loop spends delivering each event, outermost
// deliveries only, and adds it up between two ticks of a timer: the time one
// frame of an animation keeps the window busy, whatever events it takes.
class FrameTimingApplication : public QApplication {
public:
    using QApplication::QApplication;
    QObject* frameTimer = nullptr;
    std::vector<double> frames;  // milliseconds of work after each tick
    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --depth_;
            return handled;
        }
        const bool tick = receiver == frameTimer && event->type() == QEvent::Timer;
        QElapsedTimer timer;
        timer.start();
        const bool handled = QApplication::notify(receiver, event);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        --depth_;
        if (tick) frames.push_back(0);
        if (!frames.empty()) frames.back() += ms;
        return handled;
    }

private:
    int depth_ = 0;
};

// The "Processus" view on the run on show: the frame that opens it (the
// window shown with its time line), the time until its lines and charts,
// made away from the window's thread, are shown, and the frame that draws
// them; then one frame each of a wheel zoom, a drag's step and a cursor key
// on its time line, each until the line has painted itself.
struct ProcessTimes {
    std::vector<double> open, made, shown, zoom, pan, key;
};

void TimeProcess(TForm1& form, int step, ProcessTimes& times) {
    velmarine::present::RunLink link;
    link.view = "processus";
    auto* panel = form.findChild<velmarine::ProcessPanel*>(QStringLiteral("ProcessView"));
    if (panel) {
        panel->hide();
        QCoreApplication::processEvents();
    }
    QElapsedTimer made;
    made.start();
    times.open.push_back(Milliseconds([&] {
        form.applyLinkView(link);
        panel = form.findChild<velmarine::ProcessPanel*>(QStringLiteral("ProcessView"));
        panel->repaint();
    }));
    // The frames until the view is made; the one that shows it is the longest.
    double longest = 0;
    while (!panel->ready() && made.elapsed() < 10000)
        longest = std::max(longest, Milliseconds([&] {
                               QCoreApplication::processEvents();
                               if (panel->ready()) {
                                   QCoreApplication::processEvents();
                                   panel->repaint();
                               }
                           }));
    times.made.push_back(static_cast<double>(made.nsecsElapsed()) / 1e6);
    times.shown.push_back(longest);
    velmarine::ProcessLine* line = panel->line();
    const QPointF at(line->width() * (step % 2 ? 0.3 : 0.7), line->height() / 2.0);
    times.zoom.push_back(Milliseconds([&] {
        QWheelEvent wheel(at, line->mapToGlobal(at), QPoint(), QPoint(0, step % 2 ? -120 : 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(line, &wheel);
        line->repaint();
    }));
    const auto mouse = [&](QEvent::Type type, const QPointF& where, Qt::MouseButton button,
                           Qt::MouseButtons buttons) {
        QMouseEvent event(type, where, line->mapToGlobal(where), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(line, &event);
    };
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    const QPointF to = at + QPointF(step % 2 ? -15 : 15, 0);
    times.pan.push_back(Milliseconds([&] {
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        line->repaint();
    }));
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    times.key.push_back(Milliseconds([&] {
        QKeyEvent press(QEvent::KeyPress, step % 2 ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(line, &press);
        line->repaint();
    }));
}

void ResizeAndWait(QWidget& form, const QSize& size) {
    form.resize(size);
    QElapsedTimer guard;
    guard.start();
    while (form.size() != size && guard.elapsed() < 5000) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char* argv[]) {
    FrameTimingApplication app(argc, argv);
    int repetitions = 5;
    int n = 60000;
    bool chartsOnly = false;
    bool quick = false;
    bool fastOnly = false;
    QSize onlySize;
    int onlyLambda = 0;
    bool live = false;
    bool classes = false;
    bool process = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            repetitions = 1;
            n = 500;
            quick = true;
        } else if (std::strcmp(argv[i], "--charts-only") == 0) {
            chartsOnly = true;
        } else if (std::strcmp(argv[i], "--class") == 0) {
            classes = true;
        } else if (std::strcmp(argv[i], "--live") == 0) {
            live = true;
        } else if (std::strcmp(argv[i], "--process") == 0) {
            process = true;
        } else if (std::strcmp(argv[i], "--fast-only") == 0) {
            fastOnly = true;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &onlySize.rwidth(), &onlySize.rheight()) ==
                       2) {
            ++i;
        } else if (std::strcmp(argv[i], "--lambda") == 0 && i + 1 < argc) {
            onlyLambda = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--repetitions") == 0 && i + 1 < argc) {
            repetitions = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr,
                         "usage: %s [--repetitions R] [--quick] [--charts-only] [--fast-only]"
                         " [--size WxH] [--lambda L] [--live] [--process] [--class]\n",
                         argv[0]);
            return 2;
        }
    }

    Window w;
    w.form.resize(TForm1::kDesignSize);
    w.form.show();
    QCoreApplication::processEvents();
    w.run(49, 1000, true);  // warm up: fonts, caches, first paint

    if (classes) {
        std::printf("Class view, offscreen, lambda = 50000, N = 60000, median of %d\n",
                    repetitions);
        w.form.applyLinkView(present::ReadRunLink({{"vue", "classe"},
                                                   {"classe", "WARM"},
                                                   {"eleves", "2"},
                                                   {"lambda", "50000"},
                                                   {"n", "60000"}}));
        auto* view = w.form.findChild<velmarine::ClassPanel*>(QStringLiteral("ClassView"));
        auto* pupils = view->findChild<QLineEdit*>(QStringLiteral("ClassPupils"));
        auto* draw = view->findChild<QPushButton*>(QStringLiteral("ClassDraw"));
        // The event loop's turns: a timer of no interval fires at each.
        QElapsedTimer sinceTurn;
        double longest = 0;
        QTimer turns;
        turns.setInterval(0);
        QObject::connect(&turns, &QTimer::timeout, [&] {
            longest = std::max(longest, static_cast<double>(sinceTurn.nsecsElapsed()) / 1e6);
            sinceTurn.restart();
        });
        for (int m : {30, 1000}) {
            std::vector<double> whole, waits;
            for (int r = 0; r < repetitions; ++r) {
                pupils->setText(QString::number(m));
                longest = 0;
                sinceTurn.start();
                turns.start();
                whole.push_back(Milliseconds([&] {
                    draw->click();
                    while (view->drawing()) QCoreApplication::processEvents();
                }));
                turns.stop();
                waits.push_back(longest);
            }
            std::printf(
                "  M = %4d: %8.1f ms to the view drawn (%.2f ms a pupil);"
                " the event loop waited %.1f ms at most\n",
                m, Median(whole), Median(whole) / m, Median(waits));
        }
        return 0;
    }

    if (live) {
        ResizeAndWait(w.form, {1920, 1080});
        auto* speed = w.form.findChild<QComboBox*>(QStringLiteral("AnimationSpeed"));
        app.frameTimer = w.form.findChild<QTimer*>(QStringLiteral("FrameTimer"));
        const auto untilTheEnd = [&] {
            while (w.form.isAnimating() || w.form.isBusy()) QCoreApplication::processEvents();
        };
        std::printf("Animation, offscreen, 1920 x 1080, N = %d\n", n);
        for (int lambda : {49, 50000}) {
            if (onlyLambda != 0 && lambda != onlyLambda) continue;
            // A whole run at "1000 par s" (N / 1000 seconds): the list of
            // values is heaviest at its end.
            speed->setCurrentIndex(3);
            app.frames.clear();
            w.run(lambda, n, true);
            untilTheEnd();
            std::vector<double> frames = app.frames;
            if (!frames.empty()) frames.pop_back();  // the run's end, not a frame
            const std::size_t lastSeconds = std::min<std::size_t>(frames.size(), 3 * 60);
            const std::vector<double> last(frames.end() - static_cast<long>(lastSeconds),
                                           frames.end());
            const auto worst = [](const std::vector<double>& v) {
                return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
            };
            if (std::getenv("VELMARINE_FRAMES"))
                for (std::size_t i = 0; i < frames.size(); ++i)
                    if (frames[i] > 10) std::printf("  frame %zu: %.2f ms\n", i, frames[i]);
            std::printf(
                "\nlambda = %d, \"1000 par s\": %zu frames, busy %.2f ms median, %.2f ms max;"
                " last 3 s %.2f ms median, %.2f ms max\n",
                lambda, frames.size(), Median(frames), worst(frames), Median(last), worst(last));

            // "au plus vite" and the plain run in turn, so both see the same load;
            // the animated run's frames, and their busy time.
            std::vector<double> plain, fastest, fastestFrames, fastestBusy;
            for (int r = 0; r < repetitions; ++r) {
                speed->setCurrentIndex(0);
                plain.push_back(Milliseconds([&] {
                    w.run(lambda, n, true);
                    untilTheEnd();
                }));
                speed->setCurrentIndex(4);
                app.frames.clear();
                fastest.push_back(Milliseconds([&] {
                    w.run(lambda, n, true);
                    untilTheEnd();
                }));
                if (!app.frames.empty()) app.frames.pop_back();  // the run's end
                fastestFrames.push_back(static_cast<double>(app.frames.size()));
                fastestBusy.insert(fastestBusy.end(), app.frames.begin(), app.frames.end());
            }
            std::printf(
                "  run with plot, plain %.1f ms, \"au plus vite\" %.1f ms (goal 1500 ms), median of"
                " %d;\n  \"au plus vite\": %.0f frames, busy %.2f ms median, %.2f ms max\n",
                Median(plain), Median(fastest), repetitions, Median(fastestFrames),
                Median(fastestBusy),
                fastestBusy.empty() ? 0
                                    : *std::max_element(fastestBusy.begin(), fastestBusy.end()));
        }
        speed->setCurrentIndex(0);
        return 0;
    }

    // The process view on a plotted run of N values, at the design size.
    const auto processTimings = [&] {
        const int samples = 3 * repetitions;
        std::printf("\nProcess view, offscreen, N = %d, median (max) of %d, ms\n", n, samples);
        std::printf("%6s %-15s %-15s %-15s %-15s %-15s %-15s\n", "lambda", "open frame",
                    "made (async)", "shown frame", "zoom frame", "pan frame", "cursor frame");
        ResizeAndWait(w.form, TForm1::kDesignSize);
        for (int lambda : {49, 50000}) {
            if (onlyLambda != 0 && lambda != onlyLambda) continue;
            w.run(lambda, n, true);
            QCoreApplication::processEvents();
            ProcessTimes times;
            for (int r = 0; r < samples; ++r) TimeProcess(w.form, r, times);
            const auto cell = [](const std::vector<double>& v) {
                char text[64];
                std::snprintf(text, sizeof text, "%5.1f (%5.1f)", Median(v),
                              *std::max_element(v.begin(), v.end()));
                return std::string(text);
            };
            std::printf("%6d %-15s %-15s %-15s %-15s %-15s %-15s\n", lambda,
                        cell(times.open).c_str(), cell(times.made).c_str(),
                        cell(times.shown).c_str(), cell(times.zoom).c_str(),
                        cell(times.pan).c_str(), cell(times.key).c_str());
        }
        if (auto* panel = w.form.findChild<velmarine::ProcessPanel*>(QStringLiteral("ProcessView")))
            panel->hide();
    };
    if (process) {
        processTimings();
        return 0;
    }

    std::printf("Window timings, offscreen, N = %d, median of %d\n", n, repetitions);
    for (int lambda : {49, 50000}) {
        if (chartsOnly) break;
        std::vector<double> yields, runNon, runOui, shown, render, replot, delay;
        for (int r = 0; r < repetitions; ++r) {
            yields.push_back(Milliseconds([&] {
                for (int i = 0; i < n; ++i) QCoreApplication::processEvents();
            }));
            runNon.push_back(w.run(lambda, n, false));
            runOui.push_back(w.run(lambda, n, true));
            shown.push_back(w.shownPlotting());
            render.push_back(w.renderBoth());
            replot.push_back(Milliseconds([&] { w.trace->click(); }));
            delay.push_back(Milliseconds([] { TForm1::TempoX(1000); }));
        }
        const double bare = Median(yields);
        std::printf("\nlambda = %d\n", lambda);
        std::printf("  %d bare yields           %8.1f ms\n", n, bare);
        std::printf("  run \"non\"                   %8.1f ms  (%.2f x the bare yields)\n",
                    Median(runNon), Median(runNon) / bare);
        std::printf("  run \"oui\"                   %8.1f ms\n", Median(runOui));
        std::printf("  plotting time shown (Edit14) %8.1f ms\n", Median(shown));
        std::printf("  one render of both charts    %8.1f ms\n", Median(render));
        std::printf("  plotting + render            %8.1f ms\n", Median(shown) + Median(render));
        std::printf("  replot (\"Tracé\" pressed)    %8.1f ms  (busy delay alone %.1f ms)\n",
                    Median(replot), Median(delay));
    }
    std::printf("\npeak resident memory (VmHWM) %ld kB\n", PeakResidentKilobytes());
    if (!chartsOnly) processTimings();

    // Replot, pan and zoom of each chart at three window sizes, fast and
    // plain drawing in turn within each repetition so that both see the same
    // load of the machine.
    const int samples = 3 * repetitions;
    std::printf(
        "\nChart timings, offscreen, N = %d plotted, median of %d, ms: fast / plain"
        " (plain / fast)\n",
        n, samples);
    std::printf("%-10s %6s %-7s %-24s %-24s %-24s\n", "window", "lambda", "chart", "replot",
                "pan step", "zoom step");
    const struct {
        const char* name;
        QSize size;
    } sizes[] = {
        {"design", TForm1::kDesignSize}, {"1920x1080", {1920, 1080}}, {"3840x2160", {3840, 2160}}};
    for (const auto& size : sizes) {
        if (quick && size.size != TForm1::kDesignSize) continue;
        if (onlySize.isValid() && size.size != onlySize) continue;
        ResizeAndWait(w.form, size.size);
        for (int lambda : {49, 50000}) {
            if (onlyLambda != 0 && lambda != onlyLambda) continue;
            w.run(lambda, n, true);
            QCoreApplication::processEvents();
            for (QCustomPlot* chart : {w.chart1, w.chart2}) {
                void (*fit)(QCustomPlot&) =
                    chart == w.chart1 ? velmarine::FitValuesChart : velmarine::FitTallyChart;
                ChartTimes fast, plain;
                for (int r = 0; r < samples; ++r) {
                    velmarine::SetFastDrawing(*chart, true);
                    TimeChart(*chart, fit, r, fast);
                    if (fastOnly) continue;
                    velmarine::SetFastDrawing(*chart, false);
                    TimeChart(*chart, fit, r, plain);
                }
                velmarine::SetFastDrawing(*chart, true);
                const auto cell = [](const std::vector<double>& f, const std::vector<double>& p) {
                    char text[64];
                    if (p.empty()) {
                        std::snprintf(text, sizeof text, "%5.1f", Median(f));
                        return std::string(text);
                    }
                    std::snprintf(text, sizeof text, "%5.1f / %5.1f (%4.1fx)", Median(f), Median(p),
                                  Median(p) / std::max(Median(f), 1e-3));
                    return std::string(text);
                };
                std::printf("%-10s %6d %-7s %-24s %-24s %-24s\n", size.name, lambda,
                            qPrintable(chart->objectName()),
                            cell(fast.replot, plain.replot).c_str(),
                            cell(fast.pan, plain.pan).c_str(), cell(fast.zoom, plain.zoom).c_str());
            }
        }
    }
    std::printf("\npeak resident memory with the charts at 3840 x 2160 (VmHWM) %ld kB\n",
                PeakResidentKilobytes());
    return 0;
}
