// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/data_dialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "present/catalogue.h"
#include "present/form.h"
#include "window/ui_text.h"

namespace velmarine {
namespace {

namespace pf = present::form;

// 60000 counts of at most five digits, with room for spaces and rows: a
// larger file is not counts, and is not read into memory.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;

}  // namespace

// Index 0 of the set list is typed or opened text, and index i from 1 on is ClassicSets()[i - 1];
// showSource and apply both rely on this offset.
DataDialog::DataDialog(QWidget* parent, std::function<bool(present::DataSample)> show)
    : ViewPanel(present::views::ViewId::Data, parent, QSize(460, 380)), show_(std::move(show)) {
    auto* inputLabel = new QLabel(UiText(pf::kDataInputLabel), this);
    input_ = new QPlainTextEdit(this);
    input_->setObjectName(QLatin1String(pf::kDataInputName));
    input_->setAccessibleName(UiText(pf::kDataInputLabel));
    // Tab moves focus instead of typing a tab into the data.
    input_->setTabChangesFocus(true);
    inputLabel->setBuddy(input_);
    auto* open = new QPushButton(UiText(pf::kDataOpenCaption), this);
    open->setObjectName(QLatin1String(pf::kDataOpenName));
    connect(open, &QPushButton::clicked, this, &DataDialog::openFile);

    auto* setLabel = new QLabel(UiText(pf::kDataSetLabel), this);
    set_ = new QComboBox(this);
    set_->setObjectName(QLatin1String(pf::kDataSetName));
    set_->setAccessibleName(UiText(pf::kDataSetLabel));
    setLabel->setBuddy(set_);
    set_->addItem(UiText(pf::kDataSetTyped));
    for (const present::ClassicSet& s : present::ClassicSets()) set_->addItem(UiText(s.title));
    source_ = new QLabel(this);
    source_->setObjectName(QLatin1String(pf::kDataSourceName));
    source_->setWordWrap(true);
    // Connected after the items are added, so the first item's selection does not call showSource;
    // the input starts enabled and the source line empty.
    connect(set_, &QComboBox::currentIndexChanged, this, &DataDialog::showSource);

    error_ = new QLabel(this);
    error_->setObjectName(QLatin1String(pf::kDataErrorName));
    error_->setWordWrap(true);
    // Red on white (6.6:1), in the palette: a style sheet would keep the
    // label's font from following the view scale.
    QPalette red = error_->palette();
    red.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x20));
    error_->setPalette(red);
    error_->setAccessibleName(UiText(pf::kDataPanelTitle));
    auto* applyButton = new QPushButton(UiText(pf::kDataApplyCaption), this);
    applyButton->setObjectName(QLatin1String(pf::kDataApplyName));
    // As the default button, Enter outside the text box presses Apply.
    applyButton->setDefault(true);
    connect(applyButton, &QPushButton::clicked, this, &DataDialog::apply);

    QVBoxLayout* layout = content();
    layout->addWidget(inputLabel);
    layout->addWidget(input_, 1);
    auto* openRow = new QHBoxLayout;
    openRow->addWidget(open);
    openRow->addStretch(1);
    layout->addLayout(openRow);
    auto* setRow = new QHBoxLayout;
    setRow->addWidget(setLabel);
    setRow->addWidget(set_, 1);
    layout->addLayout(setRow);
    layout->addWidget(source_);
    layout->addWidget(error_);
    auto* applyRow = new QHBoxLayout;
    applyRow->addStretch(1);
    applyRow->addWidget(applyButton);
    layout->addLayout(applyRow);
}

void DataDialog::changeEvent(QEvent* event) {
    // A combo box keeps the smallest size it had at the last font, which
    // would keep the dialog wide after the view scale goes down; a change of
    // style makes it measure itself anew.
    if (event->type() == QEvent::FontChange) {
        QEvent restyled(QEvent::StyleChange);
        QCoreApplication::sendEvent(set_, &restyled);
    }
    ViewPanel::changeEvent(event);
}

void DataDialog::showSource() {
    const int index = set_->currentIndex();
    const auto& sets = present::ClassicSets();
    // Index 0 or any index outside the sets clears the source line.
    source_->setText(index >= 1 && index <= static_cast<int>(sets.size())
                         ? UiText(sets[static_cast<std::size_t>(index - 1)].source)
                         : QString());
    // The text box can be edited only while the typed entry is chosen, so a classic set's sample
    // cannot be mistaken for the text.
    input_->setEnabled(index == 0);
}

void DataDialog::showError(const QString& text) {
    error_->setText(text);
    // The description follows the text so that the message is read with the label.
    error_->setAccessibleDescription(text);
}

void DataDialog::apply() {
    present::DataSample sample;
    const int index = set_->currentIndex();
    const auto& sets = present::ClassicSets();
    // A chosen classic set takes precedence over whatever text is in the box.
    if (index >= 1 && index <= static_cast<int>(sets.size())) {
        sample = present::SampleOf(sets[static_cast<std::size_t>(index - 1)]);
    } else {
        present::DataParse parsed = present::ParseDataInput(input_->toPlainText().toStdString());
        // A text that does not parse shows the parser's message and leaves show_ uncalled.
        if (!parsed.sample) {
            showError(QString::fromStdString(parsed.error));
            return;
        }
        sample = std::move(*parsed.sample);
    }
    showError(QString());
    // When show_ returns false the dialog stays open with its text, and the error line stays
    // cleared.
    if (show_(std::move(sample))) accept();
}

void DataDialog::openFile() {
    const QString path = QFileDialog::getOpenFileName(this, UiText(pf::kDataOpenCaption));
    // A cancelled file dialog gives an empty path, and nothing changes.
    if (!path.isEmpty()) loadFile(path);
}

bool DataDialog::loadFile(const QString& path) {
    QFile file(path);
    // The size is checked before reading, so a file over 4 MiB (4,194,304 bytes) is refused
    // without being read; the text box keeps what it had.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile) {
        showError(QString::fromStdString(present::Filled(
            present::Translated(pf::kDataFileRefused), {{"file", file.fileName().toStdString()}})));
        return false;
    }
    // The file is read as UTF-8.
    input_->setPlainText(QString::fromUtf8(file.readAll()));
    // Switching back to the typed entry enables the text box, and Apply then reads the file's
    // text.
    set_->setCurrentIndex(0);
    showError(QString());
    return true;
}

}  // namespace velmarine
