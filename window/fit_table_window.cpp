// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/fit_table_window.h"

#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

#include "window/ui_text.h"

namespace velmarine {
namespace {

// Where a row came from in the presentation layer's table, kept on its
// first cell so that the copy follows the order shown.
constexpr int kRowRole = Qt::UserRole + 1;

// A cell that sorts on its number, not on its text ("9" before "10").
class NumberItem : public QTableWidgetItem {
public:
    // The text in cell.shown is what appears in the cell. cell.value is stored under Qt::UserRole
    // and is what sorting compares.
    explicit NumberItem(const present::TableCell& cell)
        : QTableWidgetItem(QString::fromStdString(cell.shown)) {
        setData(Qt::UserRole, cell.value);
        // Leaving out ItemIsEditable lets the user select cells but not change them.
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Both sides are read from Qt::UserRole, so 9 sorts before 10, where comparing the text would
    // put "10" first.
    bool operator<(const QTableWidgetItem& other) const override {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

// Walks the rows top to bottom in their current sorted order and reads back the source row index
// stored on column 0. A row without a first cell is skipped, so the result can be shorter than
// rowCount().
std::vector<std::size_t> ShownOrder(const QTableWidget& table) {
    std::vector<std::size_t> order;
    for (int r = 0; r < table.rowCount(); ++r)
        if (const QTableWidgetItem* first = table.item(r, 0))
            order.push_back(first->data(kRowRole).toULongLong());
    return order;
}

}  // namespace

FitTableWindow::FitTableWindow(QWidget* parent)
    : ViewPanel(present::views::ViewId::Table, parent, QSize(560, 640)) {
    QVBoxLayout* layout = content();
    auto* note = new QLabel(UiText(present::kFitTableNote), this);
    note->setObjectName(QStringLiteral("FitTableNote"));
    note->setWordWrap(true);
    layout->addWidget(note);
    // Both parts get the same set-up. Each adds its title, table and summary to the layout in that
    // order, below the note.
    for (Part* part : {&classes_, &values_}) {
        part->title = new QLabel(this);
        part->table = new QTableWidget(this);
        part->summary = new QLabel(this);
        // Lowest value first until the user picks a column.
        part->table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
        part->table->setSortingEnabled(true);
        part->table->verticalHeader()->setVisible(false);
        part->table->setSelectionBehavior(QAbstractItemView::SelectRows);
        part->table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        layout->addWidget(part->title);
        // The values table gets stretch 3 and the classes table stretch 2, so extra height is
        // split 3:2 between them.
        layout->addWidget(part->table, part == &values_ ? 3 : 2);
        layout->addWidget(part->summary);
    }
    copy_ = new QPushButton(UiText(present::kCopyTable), this);
    copy_->setObjectName(QStringLiteral("CopyTable"));
    copy_->setToolTip(UiText(present::kCopyTableTip));
    addButton(copy_);
    connect(copy_, &QPushButton::clicked, this, &FitTableWindow::copyTable);
    // The copy key anywhere in this window runs the same slot as the button.
    auto* shortcut = new QShortcut(QKeySequence::Copy, this);
    connect(shortcut, &QShortcut::activated, this, &FitTableWindow::copyTable);
    // Sets row heights for the starting font. changeEvent sets them again whenever the font
    // changes.
    fitRowHeights();
}

void FitTableWindow::fitRowHeights() {
    // One line of text a row, as in a spreadsheet.
    for (Part* part : {&classes_, &values_})
        part->table->verticalHeader()->setDefaultSectionSize(part->table->fontMetrics().height() +
                                                             6);
}

void FitTableWindow::changeEvent(QEvent* event) {
    // The view scale changed the font: the rows follow it.
    if (event->type() == QEvent::FontChange) fitRowHeights();
    ViewPanel::changeEvent(event);
}

void FitTableWindow::fill(Part& part, const present::TablePart& data) {
    QTableWidget& table = *part.table;
    // A part named N gives the table the object name N and its labels NTitle and NSummary.
    table.setObjectName(QString::fromStdString(data.name));
    part.title->setObjectName(QString::fromStdString(data.name + "Title"));
    part.summary->setObjectName(QString::fromStdString(data.name + "Summary"));
    part.title->setText(QString::fromStdString(data.title));
    part.summary->setText(QString::fromStdString(data.summary));
    // Rows go in unsorted, then the column the user chose sorts them again.
    table.setSortingEnabled(false);
    // clear() deletes every item and header label but keeps the row and column counts, which the
    // next lines reset.
    table.clear();
    table.setColumnCount(static_cast<int>(data.headers.size()));
    QStringList headers;
    for (const std::string& h : data.headers) headers << QString::fromStdString(h);
    table.setHorizontalHeaderLabels(headers);
    // A row with fewer cells than there are headers leaves its remaining cells empty.
    table.setRowCount(static_cast<int>(data.rows.size()));
    for (std::size_t r = 0; r < data.rows.size(); ++r)
        for (std::size_t c = 0; c < data.rows[r].size(); ++c) {
            auto* item = new NumberItem(data.rows[r][c]);
            // Only the first cell carries the source index r, which ShownOrder reads back after
            // the user sorts.
            if (c == 0) item->setData(kRowRole, static_cast<qulonglong>(r));
            // Sorting is off here, so each item stays in row r while the loop runs.
            table.setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    table.setAccessibleName(part.title->text());
    // Turning sorting back on sorts by the header's current indicator, so the column and direction
    // the user chose survive a refill.
    table.setSortingEnabled(true);
}

void FitTableWindow::setTable(const present::FitTable& table) {
    // A copy of the data is kept so that tableText builds its text from the source values, not
    // from the widgets.
    data_ = table;
    fill(classes_, data_.classes);
    fill(values_, data_.values);
}

// Passes each table's shown row order along with the data, so the copied rows follow the user's
// sort.
QString FitTableWindow::tableText() const {
    return QString::fromStdString(
        present::FitTableText(data_, ShownOrder(*classes_.table), ShownOrder(*values_.table)));
}

// Replaces the clipboard text with both parts.
void FitTableWindow::copyTable() const { QApplication::clipboard()->setText(tableText()); }

}  // namespace velmarine
