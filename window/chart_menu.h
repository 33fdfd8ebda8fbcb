// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The charts' context menu: its entries, when each is usable, and the save
// dialog "Enregistrer l'image…" opens. What the entries copy and write comes
// from window/chart_export.h.

#include <functional>

#include <QString>
#include <qcustomplot.h>

#include "window/chart_export.h"

namespace velmarine {

// Gives the chart its context menu "ChartMenu" with "Copier l'image"
// (CopyImage), "Copier les données" (CopyData) and "Enregistrer l'image…"
// (SaveImage). The menu and the save dialog open without a loop of their own,
// so a run goes on while they are open. "Copier les données" is disabled while
// the chart holds no point. Copied and saved pictures carry the chart's
// caption line (SetImageCaption).
void AddChartMenu(QCustomPlot& chart, ChartKind kind);

// Adds "Tableau…" (OpenTable) to the chart's menu, after AddChartMenu: it
// calls open, and like "Copier les données" it is disabled while the chart
// holds no point.
void AddTableAction(QCustomPlot& chart, std::function<void()> open);

// Adds "Urne…" (OpenUrn) after the table's entry: it calls open, and is
// disabled while available says there is no urn to show; its tip, shown in
// the menu, is tip's (what it shows, or why it is greyed).
void AddUrnAction(QCustomPlot& chart, std::function<void()> open, std::function<bool()> available,
                  std::function<QString()> tip);

// Adds "Processus…" (OpenProcess) after a separator: it calls open, and is
// disabled while available says there is no run to show; its tip says what
// it shows.
void AddProcessAction(QCustomPlot& chart, std::function<void()> open,
                      std::function<bool()> available);

// Adds "Classe…" (OpenClass) after "Processus…": it calls open; a class
// needs no run, so it is always usable.
void AddClassAction(QCustomPlot& chart, std::function<void()> open);

}  // namespace velmarine
