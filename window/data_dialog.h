// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Données…": the dialog where real data is pasted, opened or picked among
// the classic sets, and shown in place of a run. The reading and its
// messages are the presentation layer's (present/data_input.h).

#include <functional>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "present/data_input.h"
#include "window/view_panel.h"

namespace velmarine {

class DataDialog : public ViewPanel {
    Q_OBJECT

public:
    // show is handed each sample read whole; it returns false when the
    // window cannot show it now (a run in progress), and the dialog stays.
    DataDialog(QWidget* parent, std::function<bool(present::DataSample)> show);

    // "Appliquer": reads the text or takes the chosen set; a refusal shows
    // its message here and leaves the run on show untouched.
    void apply();
    // "Ouvrir…": the file the user picks, read into the text box.
    void openFile();
    // Reads a file's text into the text box; false, with a message, when it
    // cannot be read or is too large to be counts.
    bool loadFile(const QString& path);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showError(const QString& text);
    void showSource();

    std::function<bool(present::DataSample)> show_;
    QPlainTextEdit* input_ = nullptr;
    QComboBox* set_ = nullptr;
    QLabel* source_ = nullptr;
    QLabel* error_ = nullptr;
};

}  // namespace velmarine
