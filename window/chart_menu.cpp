// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/chart_menu.h"

#include <array>
#include <utility>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>

#include "core/run_data.h"
#include "present/chart_looks.h"
#include "present/process_picture.h"
#include "present/texts.h"
#include "window/ui_text.h"

namespace velmarine {
namespace {

// True when some plottable of the chart holds at least one point.
bool HoldsPoints(QCustomPlot& chart) {
    for (int i = 0; i < chart.plottableCount(); ++i) {
        bool found = false;
        chart.plottable(i)->getKeyRange(found);
        if (found) return true;
    }
    return false;
}

QAction* AddEntry(QMenu& menu, const present::MenuEntry& entry) {
    QAction* action = menu.addAction(UiText(entry.text));
    action->setObjectName(QLatin1String(entry.name));
    return action;
}

struct FileType {
    ChartImageFormat format;
    const char* filter;
    const char* suffix;
};

constexpr std::array<FileType, 3> kFileTypes{{
    {ChartImageFormat::Png, present::ToTranslate("Image PNG (*.png)"), "png"},
    {ChartImageFormat::Svg, present::ToTranslate("Image vectorielle SVG (*.svg)"), "svg"},
    {ChartImageFormat::Pdf, present::ToTranslate("Document PDF (*.pdf)"), "pdf"},
}};

const FileType& TypeOfFilter(const QString& filter) {
    for (const FileType& type : kFileTypes)
        if (filter == UiText(type.filter)) return type;
    return kFileTypes[0];
}

// The path with the type's suffix, added when it does not end with it.
QString WithSuffix(const QString& path, const FileType& type) {
    const QString suffix = QLatin1Char('.') + QLatin1String(type.suffix);
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

void ShowFailure(QCustomPlot& chart, const QString& message) {
    auto* box = new QMessageBox(QMessageBox::Warning, UiText(present::kSaveImageTitle), message,
                                QMessageBox::Ok, &chart);
    box->setObjectName(QStringLiteral("SaveImageFailure"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Adds the chosen type's suffix to the name before the dialog checks whether
// the file exists, so that replacing a file is always asked first.
class SaveDialog : public QFileDialog {
public:
    explicit SaveDialog(QWidget* parent) : QFileDialog(parent, UiText(present::kSaveImageTitle)) {}

protected:
    void accept() override {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && !QFileInfo(files.front()).isDir()) {
            const QString named = WithSuffix(files.front(), TypeOfFilter(selectedNameFilter()));
            if (named != files.front()) selectFile(named);
        }
        QFileDialog::accept();
    }
};

// The save dialog opens without a loop of its own; the picture is written
// when a name is chosen. The chosen type decides the format, and its suffix
// is added to a name that lacks it.
void OpenSaveDialog(QCustomPlot& chart, ChartKind kind) {
    auto* dialog = new SaveDialog(&chart);
    dialog->setObjectName(QStringLiteral("SaveImageDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const FileType& type : kFileTypes) filters.append(UiText(type.filter));
    dialog->setNameFilters(filters);
    const QString name =
        UiText(kind == ChartKind::Values ? present::kValuesFileName : present::kTallyFileName);
    // The Pictures folder, or the home folder where it does not exist; the
    // dialog creates no folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!QFileInfo(folder).isDir()) folder = QDir::homePath();
    dialog->setDirectory(folder);
    dialog->selectFile(QDir(folder).filePath(name + QStringLiteral(".png")));
    QObject::connect(dialog, &QFileDialog::fileSelected, &chart,
                     [&chart, dialog](const QString& chosen) {
                         // A system dialog may return the name as typed.
                         const FileType& type = TypeOfFilter(dialog->selectedNameFilter());
                         const QString path = WithSuffix(chosen, type);
                         if (const auto failure =
                                 SaveChartImage(chart, path, type.format, ImageCaptionOf(chart)))
                             ShowFailure(chart, *failure);
                     });
    dialog->open();
}

// An entry that opens a view: it calls open, and is disabled while
// available says there is nothing to show; its tip, shown in the menu, is
// tip's (what it shows, or why it is greyed).
void AddOpener(QCustomPlot& chart, QMenu& menu, const present::MenuEntry& entry,
               std::function<void()> open, std::function<bool()> available,
               std::function<QString()> tip) {
    QAction* action = AddEntry(menu, entry);
    // A greyed entry says why on hover.
    menu.setToolTipsVisible(true);
    QObject::connect(action, &QAction::triggered, &chart, [open = std::move(open), available] {
        if (available()) open();
    });
    QObject::connect(&menu, &QMenu::aboutToShow, action,
                     [action, available = std::move(available), tip = std::move(tip)] {
                         action->setEnabled(available());
                         action->setToolTip(tip());
                     });
}

}  // namespace

void AddChartMenu(QCustomPlot& chart, ChartKind kind) {
    auto* menu = new QMenu(&chart);
    menu->setObjectName(QStringLiteral("ChartMenu"));
    QAction* copyImage = AddEntry(*menu, present::kCopyImage);
    QAction* copyData = AddEntry(*menu, present::kCopyData);
    QAction* saveImage = AddEntry(*menu, present::kSaveImage);

    QObject::connect(copyImage, &QAction::triggered, &chart, [&chart] {
        QGuiApplication::clipboard()->setImage(ChartImage(chart, ImageCaptionOf(chart)));
    });
    QObject::connect(copyData, &QAction::triggered, &chart, [&chart, kind] {
        // A run may have cleared the chart since the menu opened; its tables
        // then no longer match what was shown.
        if (!HoldsPoints(chart)) return;
        const RunData& run = TheRunData();
        QGuiApplication::clipboard()->setText(kind == ChartKind::Values
                                                  ? ValuesDataText(run)
                                                  : TallyDataText(run, QLocale(), &chart));
    });
    QObject::connect(saveImage, &QAction::triggered, &chart,
                     [&chart, kind] { OpenSaveDialog(chart, kind); });
    QObject::connect(menu, &QMenu::aboutToShow, copyData,
                     [&chart, copyData] { copyData->setEnabled(HoldsPoints(chart)); });
    // The style widens the entries' check column with their height, which its
    // width hint leaves out: at a large view scale the longest entry would
    // lose its middle. A line's height more keeps every entry whole.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        menu->setMinimumWidth(0);
        menu->setMinimumWidth(menu->sizeHint().width() + menu->fontMetrics().height());
    });

    // The menu pops up without a loop of its own, so that a run in progress
    // goes on while it is open.
    chart.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&chart, &QWidget::customContextMenuRequested, menu,
                     [&chart, menu](const QPoint& pos) { menu->popup(chart.mapToGlobal(pos)); });
}

void AddTableAction(QCustomPlot& chart, std::function<void()> open) {
    auto* menu = chart.findChild<QMenu*>(QStringLiteral("ChartMenu"), Qt::FindDirectChildrenOnly);
    if (!menu) return;
    menu->addSeparator();
    QAction* table = AddEntry(*menu, present::kOpenTable);
    QObject::connect(table, &QAction::triggered, &chart, [&chart, open = std::move(open)] {
        if (HoldsPoints(chart)) open();
    });
    QObject::connect(menu, &QMenu::aboutToShow, table,
                     [&chart, table] { table->setEnabled(HoldsPoints(chart)); });
}

void AddUrnAction(QCustomPlot& chart, std::function<void()> open, std::function<bool()> available,
                  std::function<QString()> tip) {
    auto* menu = chart.findChild<QMenu*>(QStringLiteral("ChartMenu"), Qt::FindDirectChildrenOnly);
    if (!menu) return;
    AddOpener(chart, *menu, present::kOpenUrn, std::move(open), std::move(available),
              std::move(tip));
}

void AddProcessAction(QCustomPlot& chart, std::function<void()> open,
                      std::function<bool()> available) {
    auto* menu = chart.findChild<QMenu*>(QStringLiteral("ChartMenu"), Qt::FindDirectChildrenOnly);
    if (!menu) return;
    menu->addSeparator();
    AddOpener(chart, *menu, present::kOpenProcess, std::move(open), std::move(available),
              [] { return UiText(present::kProcessMenuTip); });
}

void AddClassAction(QCustomPlot& chart, std::function<void()> open) {
    auto* menu = chart.findChild<QMenu*>(QStringLiteral("ChartMenu"), Qt::FindDirectChildrenOnly);
    if (!menu) return;
    QAction* entry = AddEntry(*menu, present::kOpenClass);
    QObject::connect(entry, &QAction::triggered, &chart, [open = std::move(open)] { open(); });
}

}  // namespace velmarine
