// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The "Processus" view (present/process.h) in a window of its own: the
// Poisson process behind the run on screen. Its controls come from the
// view's description (the window lengths, the colours' p; the window has no
// sound, so "Écouter" is left out), then the time line and its cursor's
// readout, and the four small charts with their lines. "Fermer le
// processus" and Échap close it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>

#include "core/run_data.h"
#include "present/link.h"
#include "present/process.h"
#include "window/process_line.h"
#include "window/small_chart.h"
#include "window/view_panel.h"

namespace velmarine {

class ProcessPanel : public ViewPanel {
    Q_OBJECT

public:
    // A window of its own (ViewPanel), over parent and closed with it.
    explicit ProcessPanel(QWidget* parent);

    // A finished run, or loaded data: the line, the lines and the charts.
    // With a new run the line opens on its first windows; the same run keeps
    // the line where it is.
    void showRun(const RunData& run);
    // A frame of an animated run, of which the first shown values are
    // drawn: the line grows to their windows; the lines and the charts wait
    // for the run's end (showRun).
    void showGrowing(const RunData& run, std::int32_t shown);

    // The settings a link gives (its window length and p, as typed; a p the
    // view refuses is refused as typed), and the link of the view as shown:
    // its name, window length and the last p it took, as typed.
    void applyLink(const present::RunLink& link);
    void writeLink(present::RunLink& link) const;

    const present::ProcessSettings& settings() const { return settings_; }
    // The lines and the charts show the last run and settings asked for:
    // they are made away from the window's thread (MakeProcessView takes
    // longer than a frame at λ = 50000), and shown when made.
    bool ready() const { return shownTicket_ == askedTicket_; }
    ProcessLine* line() const { return line_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // The view and its charts made again from the run at the settings, away
    // from the window's thread; what was asked for last is shown.
    void remake();
    struct Made {
        present::ProcessView view;
        std::vector<present::SmallChart> charts;
    };
    void showMade(const Made& made);
    void windowChosen(int index);
    // Reads p from its box: a p refused says why and leaves the view as it was.
    void thinTyped();
    // Sizes that follow the font: the charts' heights.
    void fitToFont();

    QComboBox* window_ = nullptr;
    QLineEdit* thin_ = nullptr;
    QLabel* thinRefusal_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* settingsLine_ = nullptr;
    QLabel* loaded_ = nullptr;
    QLabel* windowsLine_ = nullptr;
    QLabel* gapLine_ = nullptr;
    QLabel* meanGapLine_ = nullptr;
    QLabel* colouredLine_ = nullptr;
    QLabel* restLine_ = nullptr;
    QLabel* readout_ = nullptr;
    ProcessLine* line_ = nullptr;
    std::array<SmallChartView*, 4> charts_{};

    // The run on show, as the tasks that make its view read it.
    std::shared_ptr<const RunData> snapshot_;
    // Which run the view shows, to keep the line on the same one.
    RunSummary shownRun_{};
    bool showsRun_ = false;
    bool growing_ = false;
    present::ProcessSettings settings_;
    std::string thinText_;  // the last p taken, as typed
    std::uint64_t askedTicket_ = 0, shownTicket_ = 0;
};

}  // namespace velmarine
