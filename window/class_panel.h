// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The "Classe" view (present/class_view.h) in a window of its own: a class
// code and the number of pupils give every pupil's run, which it draws again
// a few pupils at a time with the event loop served between the steps, then
// the class's lines, its three small charts and its rows. Its controls come
// from the view's description (the window has no address, so "Lien de la
// classe" is left out). A row activated (double click, Enter) opens that
// pupil's run in the form, as does a pupil's number typed with the code; the
// caption then names the pupil and the means line gives their interval.
// "Fermer la classe" and Échap close it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "core/class_run.h"
#include "core/run_data.h"
#include "present/class_view.h"
#include "present/link.h"
#include "window/small_chart.h"
#include "window/view_panel.h"

namespace velmarine {

class ClassPanel : public ViewPanel {
    Q_OBJECT

public:
    // What the view takes from the form and asks of it.
    struct Form {
        // λ and N as the form would run them.
        std::function<std::int32_t()> lambda, n;
        // Whether the form shows loaded data, which has no class.
        std::function<bool()> showsData;
        // Runs λ, N and a seed as "Rejouer" does.
        std::function<void(std::int32_t lambda, std::int32_t n, std::uint32_t seed)> run;
    };

    // A window of its own (ViewPanel), over parent and closed with it.
    ClassPanel(QWidget* parent, Form form);

    // "Tirer la classe": a pupil's run when a pupil's number is typed, else
    // the class. A code, a count or a number refused says why in the error
    // line, and what was on screen stays.
    void draw();
    // Whether a class draw is under way.
    bool drawing() const { return stepper_->isActive(); }
    // The view of the last class drawn (or being drawn).
    const present::ClassView& shown() const { return view_; }

    // Pupil p's run of the class in the form: its λ, N and seed, named in the
    // caption and the means line once it ends.
    void openPupil(const std::string& code, std::int32_t pupil, std::int32_t lambda,
                   std::int32_t n);
    // A run has ended in the form: a pupil's the view opened, or another,
    // which ends the pupil's lines.
    void runEnded(const RunData& run);

    // A link's class, pupils and interval fill the controls (a class code
    // draws the class); with a pupil's number, that pupil's run is asked of
    // the form, its seed given by the link.
    void applyLink(const present::RunLink& link);
    void writeLink(present::RunLink& link) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void step();
    // The lines, charts and rows of view_, or the pupil's lines over them.
    void showView();
    void showLines();
    void showRows();
    void intervalChosen(int index);
    void rowActivated(int row);
    void refuse(const std::string& line);
    IntervalKind interval() const;
    // Sizes that follow the font: the charts' heights, the rows'.
    void fitToFont();

    Form form_;
    QLineEdit* code_ = nullptr;
    QLineEdit* pupils_ = nullptr;
    QLineEdit* pupil_ = nullptr;
    QComboBox* interval_ = nullptr;
    QPushButton* drawButton_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* progress_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* meansLine_ = nullptr;
    QLabel* coverageLine_ = nullptr;
    QLabel* fitLine_ = nullptr;
    std::array<SmallChartView*, 3> charts_{};
    std::array<QLabel*, 3> readings_{};
    QTableWidget* rows_ = nullptr;
    QTimer* stepper_ = nullptr;

    std::unique_ptr<ClassDraw> draw_;
    std::string drawnCode_;
    present::ClassView view_;
    // The pupil's run asked of the form, and whether the form shows it.
    struct Pupil {
        std::string code;
        std::int32_t pupil = 0, lambda = 0, n = 0;
        std::uint32_t seed = 0;
    };
    std::optional<Pupil> pupilRun_;
    bool showsPupil_ = false;
    std::string pupilCaption_, pupilLine_;
};

}  // namespace velmarine
