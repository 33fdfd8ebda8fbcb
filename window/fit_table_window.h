// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The table behind the fit line (present/fit_table.h) in a window of its
// own: the chi-square classes and the values of the plot window, each part a
// table whose columns sort, and "Copier le tableau" (also Ctrl+C), which
// copies both parts as tab-separated text in the order shown.

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTableWidget>

#include "present/fit_table.h"
#include "window/view_panel.h"

namespace velmarine {

class FitTableWindow : public ViewPanel {
    Q_OBJECT

public:
    // A window of its own (ViewPanel), over parent and closed with it.
    explicit FitTableWindow(QWidget* parent);

    // Shows table; an empty table (no run plotted) shows its headers alone.
    void setTable(const present::FitTable& table);
    // What "Copier le tableau" puts on the clipboard.
    QString tableText() const;

public slots:
    void copyTable() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Part {
        QLabel* title = nullptr;
        QTableWidget* table = nullptr;
        QLabel* summary = nullptr;
    };
    void fill(Part& part, const present::TablePart& data);
    // One line of text a row at the tables' font.
    void fitRowHeights();

    present::FitTable data_;
    Part classes_;
    Part values_;
    QPushButton* copy_ = nullptr;
};

}  // namespace velmarine
