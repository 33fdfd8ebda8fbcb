// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the window on the offscreen platform: runs with and without the
// automatic plot, the plotting time and a full render of both charts, a
// replot, and the cost of the bare yields that a run makes, all measured in
// one process for N = 60000 values.
//
//   QT_QPA_PLATFORM=offscreen window_bench [--repetitions R] [--quick]
//
// Each figure is the median of R repetitions (default 5). --quick makes one
// small repetition, to check that the program works.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <qcustomplot.h>

#include "window/main_window.h"

using velmarine::RadioGroup;
using velmarine::TForm1;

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

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    int repetitions = 5;
    int n = 60000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            repetitions = 1;
            n = 500;
        } else if (std::strcmp(argv[i], "--repetitions") == 0 && i + 1 < argc) {
            repetitions = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--repetitions R] [--quick]\n", argv[0]);
            return 2;
        }
    }

    Window w;
    w.form.resize(TForm1::kDesignSize);
    w.form.show();
    QCoreApplication::processEvents();
    w.run(49, 1000, true);  // warm up: fonts, caches, first paint

    std::printf("Window timings, offscreen, N = %d, median of %d\n", n, repetitions);
    for (int lambda : {49, 50000}) {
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
    return 0;
}
