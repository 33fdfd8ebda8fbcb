// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A view of the layer in a window of its own beside the form
// (present/views.h, the side and the below views): its title and object name
// from the view's description, what the view shows above a row of buttons
// that ends with its close button. Escape and the close button hide it; it
// follows the view scale, and opens right of the form where the screen has
// room.

#include <string>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSize>
#include <QVBoxLayout>

#include "present/views.h"

namespace velmarine {

// A line of a view that the keyboard reaches and whose text can be selected
// and copied.
QLabel* ViewTextLabel(QWidget* parent, const char* name);
// Shows a line of a view: its text, read by a screen reader too; an empty
// line takes no room.
void ShowViewLine(QLabel& label, const std::string& text);

class ViewPanel : public QDialog {
    Q_OBJECT

public:
    // The window of the view id over parent, designed at that size at scale 1.
    ViewPanel(present::views::ViewId id, QWidget* parent, QSize designed);

    const present::views::View& view() const { return view_; }
    // Where the view puts what it shows.
    QVBoxLayout* content() const { return content_; }
    // Adds a button to the bottom row, left of the close button.
    void addButton(QPushButton* button);
    QPushButton* closeButton() const { return close_; }

    // Shows the window, or brings it forward, with the keyboard's focus.
    void bringForward();

private:
    const present::views::View& view_;
    QVBoxLayout* content_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    QPushButton* close_ = nullptr;
    bool placed_ = false;
};

}  // namespace velmarine
