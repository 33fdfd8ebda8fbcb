// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The urn of the last run (present/urn_view.h) in a window of its own: a bar
// chart of the slots each value holds against its share 64000 * P(X = k),
// the urn's figures and why a value has the slots it has. "Fermer l'urne"
// and Échap close it.

#include <QLabel>
#include <qcustomplot.h>

#include "present/urn_view.h"
#include "window/view_panel.h"

namespace velmarine {

class UrnWindow : public ViewPanel {
    Q_OBJECT

public:
    // A window of its own (ViewPanel), over parent and closed with it.
    explicit UrnWindow(QWidget* parent);

    void setUrn(const present::UrnView& urn);

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* caption_ = nullptr;
    QCustomPlot* chart_ = nullptr;
    QCPBars* slots_ = nullptr;
    QCPGraph* shares_ = nullptr;
    QLabel* figures_ = nullptr;
    QLabel* why_ = nullptr;
};

}  // namespace velmarine
