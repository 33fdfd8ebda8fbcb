// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The charts' context menus as the form has them (window/chart_menu.h): the
// pictures they copy and save carry the stored run's caption; Chart2's also
// opens the fit table ("Tableau…", or Enter on the focused chart) and the urn
// of the last finished run ("Urne…"); Chart1's opens the Poisson process
// behind the run ("Processus…") and the class view ("Classe…").

#include <functional>

#include <QString>
#include <qcustomplot.h>

namespace velmarine {

class MenusView {
public:
    // What the entries open, which the window owns.
    struct Openers {
        std::function<void()> table;
        std::function<void()> urn;
        // Whether there is an urn to show, and the entry's tip.
        std::function<bool()> hasUrn;
        std::function<QString()> urnTip;
        std::function<void()> process;
        // Whether there is a run whose process to show.
        std::function<bool()> hasProcess;
        std::function<void()> classView;
    };

    // Adds the entries to the menus the charts were made with.
    MenusView(QCustomPlot& values, QCustomPlot& tally, Openers open);
};

}  // namespace velmarine
