// SPDX-License-Identifier: GPL-3.0-or-later
// The charts' context menu: the plotted numbers as tab-separated text, the
// picture on the clipboard at device resolution with its caption line, and
// the picture written to PNG, SVG and PDF files, failures included.

#include "window/chart_export.h"

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <qcustomplot.h>

#include "core/run_data.h"
#include "window/charts.h"
#include "window/main_window.h"
#include "window_test_support.h"

using namespace velmarine;
using namespace velmarine::testing;

// Tests the charts' context menu exports, on a lone chart built by MakeValuesChart or
// MakeTallyChart or on the full window after a run. Each test opens the menu with a synthetic
// right click, finds its actions by object name, triggers one and checks the clipboard, the
// written file or the message box. setUpSuite must run first: it points the user's folders,
// Pictures included, at a temporary folder before Qt reads them, so the save dialog's default
// folder can be checked and left empty. FileSizeCap lowers the process's file size limit so that
// writes fail as on a full disk. Both enums are registered here so they can be test data columns.
Q_DECLARE_METATYPE(velmarine::ChartKind)
Q_DECLARE_METATYPE(velmarine::ChartImageFormat)

namespace {

// The caption handed to saves and to caption providers; saveFormats and saveDialog look for it
// among an SVG file's drawn text.
const QString kCaption = QStringLiteral("λ = 49 ; N = 1000 ; graine 123456789");

// A chart of either kind on its own, shown, as the window makes it.
struct LoneChart {
    // The chart gets a null parent, so it is a top-level window. Members are built in declaration
    // order, so series exists before the chart factory receives it, and the chart is destroyed
    // before series.
    explicit LoneChart(ChartKind kind)
        : chart(kind == ChartKind::Values ? MakeValuesChart(nullptr, QFont(), series)
                                          : MakeTallyChart(nullptr, QFont(), series)),
          kind(kind) {
        // A fixed size makes the device-pixel sizes predictable: 360×240 at a ratio of 1.5 gives
        // 540×360.
        chart->resize(360, 240);
        chart->show();
    }

    // A few points in a series of each kind of look.
    void plot() {
        if (kind == ChartKind::Values) {
            // i % 20 runs 0..19, so values cycle over 40..59: i = 1 gives 41, i = 20 gives 40.
            for (int i = 1; i <= 200; ++i) series[present::Series::Values].addPoint(i, 40 + i % 20);
            FitValuesChart(*chart);
        } else {
            for (int k = 40; k <= 60; ++k) {
                // The bars rise from 0 at 40 to 100 at 50 and fall back to 0 at 60; the Poisson
                // and Gauss points sit 0.5 above and below, so the three columns differ.
                series[present::Series::TallyBars].addPoint(k, (k - 40) * (60 - k));
                series[present::Series::PoissonPoints].addPoint(k, (k - 40) * (60 - k) + 0.5);
                series[present::Series::GaussPoints].addPoint(k, (k - 40) * (60 - k) - 0.5);
            }
            FitTallyChart(*chart);
        }
        // Replotting lays out the axis rect, which OpenMenu needs in order to find the plot's
        // centre.
        chart->replot();
    }

    void clear() {
        // Only the points go; the chart and its settings stay, as when a new run starts.
        for (const present::Series s : present::kAllSeries) series[s].clear();
    }

    SeriesSet series;
    std::unique_ptr<QCustomPlot> chart;
    ChartKind kind;
};

// Opens the chart's menu as a right click does and returns it.
QMenu* OpenMenu(QCustomPlot& chart) {
    // The centre of the axis rect, so the click lands inside the plot rather than on an axis.
    const QPoint at = chart.axisRect()->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, chart.mapToGlobal(at));
    QApplication::sendEvent(&chart, &click);
    // The menu is looked up among the chart's descendants by object name; null means the click
    // built no menu.
    return chart.findChild<QMenu*>(QStringLiteral("ChartMenu"));
}

QAction* MenuAction(QCustomPlot& chart, const char* name) {
    // The menu is a child of the chart, so its named actions are found through the chart as well.
    return chart.findChild<QAction*>(QLatin1String(name));
}

// Logical size times the device pixel ratio: 360×240 at ratio 2 gives 720×480.
QSize DevicePixels(const QWidget& w) { return w.size() * w.devicePixelRatioF(); }

QStringList FilesIn(const QString& folder) {
    // Hidden entries are listed too, so a leftover dot-file from a failed save shows up in the
    // comparisons.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// What an SVG document draws as text: each <text> element's characters and
// font size, in document order.
struct SvgTexts {
    bool valid = false;  // parses as XML with an svg root
    QStringList texts;
    QList<double> sizes;
    QString joined() const { return texts.join(QString()); }
};

SvgTexts ReadSvg(const QByteArray& bytes) {
    SvgTexts svg;
    QXmlStreamReader xml(bytes);
    // A document whose first element is not svg stays invalid, with no texts read.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("svg")) return svg;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("text")) {
            // A missing font-size attribute reads as 0.
            svg.sizes.append(xml.attributes().value(QLatin1String("font-size")).toDouble());
            svg.texts.append(xml.readElementText());
        }
    // Valid only if the whole document parsed without error, not just its root.
    svg.valid = !xml.hasError();
    return svg;
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    // An empty array when the file cannot be opened, so a missing file never matches non-empty
    // contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteContents(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Caps the size of any file the process writes, as a full disk would stop
// it; a write past the cap fails instead of raising SIGXFSZ.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes) {
        // The current limits are kept so the destructor can put them back.
        getrlimit(RLIMIT_FSIZE, &saved_);
        // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the
        // process.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit cap = saved_;
        // Only the soft limit is lowered; the hard limit stays, so the saved soft limit can be
        // restored.
        cap.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &cap);
    }
    ~FileSizeCap() {
        // The limit is lifted before the old handler returns, so no write past the cap meets the
        // default handler.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // Not copyable, so the saved limit and handler are restored exactly once.
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace

class ChartExportTest : public WindowTest {
    Q_OBJECT

public:
    // No main window is opened for every test; each test builds the window or the lone chart it
    // needs.
    ChartExportTest() : WindowTest(Opens::NoWindow) {}

private slots:
    void copyData_data();
    void copyData();
    void copyDataNeedsPoints_data();
    void copyDataNeedsPoints();
    void copyImage_data();
    void copyImage();
    void saveFormats_data();
    void saveFormats();
    void saveFailures_data();
    void saveFailures();
    void saveDialog_data();
    void saveDialog();

private:
    void setUpSuite() override;
    QTemporaryDir config_;
    QString pictures_;
};

void ChartExportTest::setUpSuite() {
    // The user's folders, Pictures included, and the settings Qt's file
    // dialog keeps, live in the test's own folder for the whole run: Qt reads
    // where user settings go only once.
    QVERIFY(config_.isValid());
    // The folder later expected as the dialog's default and checked to stay empty.
    pictures_ = config_.filePath(QStringLiteral("Images"));
    QVERIFY(QDir().mkpath(pictures_));
    QVERIFY(WriteContents(config_.filePath(QStringLiteral("user-dirs.dirs")),
                          "XDG_PICTURES_DIR=\"" + pictures_.toUtf8() + "\"\n"));
    // The folder holding user-dirs.dirs becomes the configuration home, where the file is read.
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    // Confirms Qt took the folder up before any test depends on it.
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), pictures_);
}

void ChartExportTest::copyData_data() {
    QTest::addColumn<QString>("chartName");
    QTest::addColumn<int>("lambda");
    QTest::addColumn<QLocale>("locale");

    // The French locale writes decimals with a comma, so the copied text must follow the locale.
    const QLocale french(QLocale::French, QLocale::France);
    QTest::newRow("Chart1, C") << "Chart1" << 49 << QLocale::c();
    QTest::newRow("Chart1, fr_FR") << "Chart1" << 49 << french;
    QTest::newRow("Chart2 points, C") << "Chart2" << 49 << QLocale::c();
    QTest::newRow("Chart2 points, fr_FR") << "Chart2" << 49 << french;
    // λ = 5000 draws Chart2 with lines rather than points, with another set of series.
    QTest::newRow("Chart2 lines, fr_FR") << "Chart2" << 5000 << french;
}

// What "Copier les données" puts on the clipboard, read back as a spreadsheet
// of the same locale reads it, is what the chart plots, row by row.
void ChartExportTest::copyData() {
    QFETCH(QString, chartName);
    QFETCH(int, lambda);
    QFETCH(QLocale, locale);

    // The full window, so the chart holds a real run's points and the caption names that run.
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Child<QSpinBox>(&form, QStringLiteral("SpinEdit2"))->setValue(lambda);
    Child<QSpinBox>(&form, QStringLiteral("SpinEdit1"))->setValue(1000);
    // Item 0 of the radio group plots the run.
    Child<RadioGroup>(&form, QStringLiteral("RadioGroup1"))->setItemIndex(0);
    Child<QPushButton>(&form, QStringLiteral("Button1Depart"))->click();
    // The default locale changes after the run and before the copy, so the copy's number format
    // follows the default locale at copy time.
    QLocale::setDefault(locale);

    QCustomPlot* chart = Child<QCustomPlot>(&form, chartName);
    QMenu* menu = OpenMenu(*chart);
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QAction* copy = MenuAction(*chart, "CopyData");
    QVERIFY(copy->isEnabled());
    copy->trigger();
    menu->close();

    // The columns and the plotted series they must match, in order.
    const bool values = chartName == QLatin1String("Chart1");
    // λ below 50 picks the point series; e.g. λ = 49 reads series 2, 5 and 6, λ = 5000 reads
    // series 3, 7 and 4.
    const bool points = lambda < 50;
    const QStringList header = values ? QStringList{"tirage", "valeur"}
                                      : QStringList{"valeur", "tirages", "Poisson", "Gauss"};
    QList<QList<QPointF>> columns;
    if (values)
        columns = {PointsOf(Series(&form, 1))};
    else
        columns = {PointsOf(Series(&form, lambda < 5000 ? 2 : 3)),
                   PointsOf(Series(&form, points ? 5 : 7)),
                   PointsOf(Series(&form, points ? 6 : 4))};

    const QString text = QGuiApplication::clipboard()->text();
    QVERIFY(text.endsWith(QLatin1Char('\n')));
    QStringList rows = text.split(QLatin1Char('\n'));
    // The text ends with a newline, so the split leaves an empty last item, dropped here.
    rows.removeLast();
    // The copy names the run on screen first, as its pictures do.
    const QString seed = Child<QLineEdit>(&form, QStringLiteral("SeedShown"))->text();
    QCOMPARE(rows.takeFirst(),
             QStringLiteral("λ = %1 ; N = 1000 ; graine %2").arg(lambda).arg(seed));
    QCOMPARE(rows.takeFirst().split(QLatin1Char('\t')), header);
    // One row per plotted point of the first column.
    QCOMPARE(rows.size(), columns[0].size());
    QVERIFY(rows.size() > 10);

    QLocale strict = locale;
    // Rejecting group separators makes a cell written as "1 000" fail to parse instead of reading
    // as 1000.
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(QLatin1Char('\t'));
        QCOMPARE(cells.size(), header.size());
        QList<double> numbers;
        for (const QString& cell : cells) {
            bool ok = false;
            numbers.append(strict.toDouble(cell, &ok));
            QVERIFY2(ok, qPrintable(QStringLiteral("row %1: %2").arg(r).arg(rows[r])));
        }
        for (int c = 0; c < columns.size(); ++c) {
            const QPointF plotted = columns[c][r];
            // The x column must match exactly.
            QCOMPARE(numbers[0], plotted.x());
            // Fifteen significant digits of the stored number.
            QVERIFY2(
                qAbs(numbers[c + 1] - plotted.y()) <= 1e-14 * qAbs(plotted.y()),
                qPrintable(
                    QStringLiteral("row %1: %2 vs %3").arg(rows[r]).arg(plotted.y(), 0, 'g', 17)));
        }
    }
}

// The four states a chart can be in when its menu opens or its copy is triggered.
enum Stage { NeverPlotted, Plotted, Cleared, ClearedWhileOpen };

void ChartExportTest::copyDataNeedsPoints_data() {
    QTest::addColumn<ChartKind>("kind");
    QTest::addColumn<int>("stage");

    for (const auto& [kind, name] :
         {std::pair{ChartKind::Values, "Chart1"}, std::pair{ChartKind::Tally, "Chart2"}}) {
        // The stage goes in as an int, since the Stage enum is not registered as a metatype.
        QTest::addRow("%s before the first plot", name) << kind << int(NeverPlotted);
        QTest::addRow("%s plotted", name) << kind << int(Plotted);
        QTest::addRow("%s cleared", name) << kind << int(Cleared);
        QTest::addRow("%s cleared while its menu is open", name) << kind << int(ClearedWhileOpen);
    }
}

// "Copier les données" is offered only while the chart holds points, and
// copies nothing once a run has cleared the chart under an open menu.
void ChartExportTest::copyDataNeedsPoints() {
    QFETCH(ChartKind, kind);
    QFETCH(int, stage);

    LoneChart lone(kind);
    QVERIFY(QTest::qWaitForWindowExposed(lone.chart.get()));
    if (stage != NeverPlotted) lone.plot();
    if (stage == Cleared) lone.clear();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text on the clipboard shows whether the copy wrote anything.
    clipboard->setText(QStringLiteral("avant"));

    QMenu* menu = OpenMenu(*lone.chart);
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QAction* copy = MenuAction(*lone.chart, "CopyData");
    // The action's state is fixed when the menu opens: Plotted and ClearedWhileOpen still had
    // points then.
    QCOMPARE(copy->isEnabled(), stage == Plotted || stage == ClearedWhileOpen);
    // The points vanish after the menu opened, so the still enabled action must copy nothing.
    if (stage == ClearedWhileOpen) lone.clear();
    if (copy->isEnabled()) copy->trigger();
    menu->close();

    // The record's caption line, when it holds a run, then the header.
    const RunSummary& s = TheRunData().Summary;
    // The caption line is expected only when the global run record holds a run, that is N > 0.
    const QString caption =
        s.N > 0 ? ImageCaption(s.Lambda, s.N, s.Seed) + QLatin1Char('\n') : QString();
    const QString header = kind == ChartKind::Values ? QStringLiteral("tirage\tvaleur\n")
                                                     : QStringLiteral("valeur\ttirages\t");
    if (stage == Plotted)
        QVERIFY2(clipboard->text().startsWith(caption + header),
                 qPrintable(clipboard->text().left(80)));
    else
        QCOMPARE(clipboard->text(), QStringLiteral("avant"));
}

void ChartExportTest::copyImage_data() {
    QTest::addColumn<ChartKind>("kind");
    QTest::addColumn<bool>("provider");
    QTest::addColumn<QString>("caption");

    // "no provider" never calls SetImageCaption; "empty caption" installs a provider that returns
    // an empty string.
    QTest::newRow("Chart1, captioned") << ChartKind::Values << true << kCaption;
    QTest::newRow("Chart2, captioned") << ChartKind::Tally << true << kCaption;
    QTest::newRow("Chart2, no provider") << ChartKind::Tally << false << QString();
    QTest::newRow("Chart2, empty caption") << ChartKind::Tally << true << QString();
}

// "Copier l'image" copies the chart at its device-pixel size with the caption
// line, and leaves the chart on screen as it was.
void ChartExportTest::copyImage() {
    QFETCH(ChartKind, kind);
    QFETCH(bool, provider);
    QFETCH(QString, caption);

    LoneChart lone(kind);
    QVERIFY(QTest::qWaitForWindowExposed(lone.chart.get()));
    lone.plot();
    QCustomPlot& chart = *lone.chart;
    // The provider copies caption, so it outlives the local variable.
    if (provider) SetImageCaption(chart, [caption] { return caption; });
    // The layout is recorded so the checks below show that adding a caption for the image leaves
    // the screen as it was.
    const QRect plotArea = chart.axisRect()->outerRect();
    const int rows = chart.plotLayout()->rowCount();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Clearing first means a stale image cannot pass the size check.
    clipboard->clear();

    QMenu* menu = OpenMenu(chart);
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    MenuAction(chart, "CopyImage")->trigger();
    menu->close();

    const QImage copied = clipboard->image();
    QCOMPARE(copied.size(), DevicePixels(chart));
    const QImage bare = ChartImage(chart, QString());
    // The copy is exactly ChartImage with the same caption.
    QCOMPARE(copied, ChartImage(chart, caption));
    // The copy equals the bare image only when the caption is empty, whether it came from no
    // provider or from an empty one.
    QCOMPARE(copied == bare, caption.isEmpty());
    QCOMPARE(chart.axisRect()->outerRect(), plotArea);
    QCOMPARE(chart.plotLayout()->rowCount(), rows);
}

void ChartExportTest::saveFormats_data() {
    QTest::addColumn<ChartKind>("kind");
    QTest::addColumn<ChartImageFormat>("format");

    QTest::newRow("Chart1, PNG") << ChartKind::Values << ChartImageFormat::Png;
    QTest::newRow("Chart2, PNG") << ChartKind::Tally << ChartImageFormat::Png;
    QTest::newRow("Chart1, SVG") << ChartKind::Values << ChartImageFormat::Svg;
    QTest::newRow("Chart2, SVG") << ChartKind::Tally << ChartImageFormat::Svg;
    QTest::newRow("Chart2, PDF") << ChartKind::Tally << ChartImageFormat::Pdf;
}

// Each format is written alone in its folder and reads back as what it is.
void ChartExportTest::saveFormats() {
    QFETCH(ChartKind, kind);
    QFETCH(ChartImageFormat, format);

    LoneChart lone(kind);
    QVERIFY(QTest::qWaitForWindowExposed(lone.chart.get()));
    lone.plot();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The name has no suffix: the format argument, not the name, picks the file type.
    const QString path = folder.filePath(QStringLiteral("image"));

    const auto failure = SaveChartImage(*lone.chart, path, format, kCaption);
    QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    // Exactly one entry, under the given name: no suffix is appended and no temporary file is
    // left.
    QCOMPARE(FilesIn(folder.path()), QStringList{QStringLiteral("image")});
    const QByteArray bytes = Contents(path);
    switch (format) {
        case ChartImageFormat::Png: {
            QImage image;
            QVERIFY(image.loadFromData(bytes, "PNG"));
            QCOMPARE(image.size(), DevicePixels(*lone.chart));
            break;
        }
        case ChartImageFormat::Svg: {
            // The title and the caption line are drawn, the title at the size
            // it has on screen beside the chart.
            const SvgTexts svg = ReadSvg(bytes);
            QVERIFY2(svg.valid, bytes.left(200).constData());
            QVERIFY2(svg.joined().contains(kCaption), qPrintable(svg.joined()));
            // The title is found as a text element equal to the chart's accessible name.
            const qsizetype title = svg.texts.indexOf(lone.chart->accessibleName());
            QVERIFY2(title >= 0, qPrintable(svg.texts.join(QLatin1Char('|'))));
            // The SVG font size, rounded, must match the pixel size of the chart's screen font.
            QCOMPARE(qRound(svg.sizes[title]), QFontInfo(lone.chart->font()).pixelSize());
            break;
        }
        case ChartImageFormat::Pdf:
            QVERIFY(bytes.startsWith("%PDF-"));
            // Trimmed, since the file may end with a newline after the end marker.
            QVERIFY2(bytes.trimmed().endsWith("%%EOF"), bytes.right(20).constData());
            break;
    }
}

void ChartExportTest::saveFailures_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("reason");

    // An empty reason stands for the system's own words.
    QTest::newRow("folder without write permission") << "read-only" << true << QString();
    // No one can create files under /proc/self, root included, so this case runs for any user.
    QTest::newRow("folder where even root creates nothing") << "/proc/self" << false << QString();
    // /dev/full exists but is not a regular file, so the save must refuse it with that reason.
    QTest::newRow("/dev/full") << "/dev/full" << false << "ce n'est pas un fichier ordinaire";
    QTest::newRow("a name that is a folder") << "folder" << false << "c'est un dossier";
    // A file already exists in these two cases so that its bytes can be checked afterwards.
    QTest::newRow("disk full while writing") << "capped" << true << QString();
    QTest::newRow("disk full from the first byte") << "full" << true << QString();
}

// A failed save says which file and why, leaves no file behind, and keeps
// an existing file byte for byte.
void ChartExportTest::saveFailures() {
    QFETCH(QString, where);
    QFETCH(bool, existing);
    QFETCH(QString, reason);

    LoneChart lone(ChartKind::Tally);
    QVERIFY(QTest::qWaitForWindowExposed(lone.chart.get()));
    lone.plot();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The target is an SVG inside the temporary folder unless a case changes it below.
    QString path = folder.filePath(QStringLiteral("velmarine.svg"));
    const QByteArray old = "earlier picture";
    if (existing) QVERIFY(WriteContents(path, old));

    std::unique_ptr<FileSizeCap> cap;
    if (where == QLatin1String("read-only")) {
        // Root ignores folder permissions, so this case would not fail.
        if (geteuid() == 0) QSKIP("root writes in any folder whatever its permissions");
        // Read and execute only: the folder can still be listed, but nothing can be created in it.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    } else if (where == QLatin1String("folder")) {
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("velmarine.svg")));
    } else if (where == QLatin1String("capped")) {
        // The first write is cut short after 1 KiB; the next one fails.
        cap = std::make_unique<FileSizeCap>(1024);
    } else if (where == QLatin1String("full")) {
        // With a cap of 0 the very first write fails.
        cap = std::make_unique<FileSizeCap>(0);
    } else if (where == QLatin1String("/dev/full")) {
        path = where;
    } else {
        // Only /proc/self remains here, so the file would go directly under it.
        path = where + QStringLiteral("/velmarine.svg");
    }
    // Listed after setup, so the existing file or the folder in the way is part of what must
    // remain.
    const QStringList before = FilesIn(folder.path());

    const auto failure = SaveChartImage(*lone.chart, path, ChartImageFormat::Svg, kCaption);
    // The cap goes before any checks so the test's own reads and writes are not limited.
    cap.reset();
    // Write permission comes back so QTemporaryDir can remove the folder.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(failure);
    const QString lead = QStringLiteral("L'image n'a pas pu être enregistrée dans « %1 » : ")
                             .arg(QDir::toNativeSeparators(path));
    QVERIFY2(failure->startsWith(lead), qPrintable(*failure));
    // The reason is what follows the lead, less its last character.
    const QString given = failure->mid(lead.size()).chopped(1);
    QVERIFY2(reason.isEmpty() ? !given.trimmed().isEmpty() : given == reason, qPrintable(*failure));
    qInfo("%s", qPrintable(*failure));

    // The folder lists the same entries as before: no partial or temporary file stays.
    QCOMPARE(FilesIn(folder.path()), before);
    if (existing) QCOMPARE(Contents(path), old);
    if (where == QLatin1String("/dev/full")) {
        const QFileInfo device(path);
        QVERIFY(device.exists() && !device.isFile());
    }
    if (where == QLatin1String("folder")) QVERIFY(QFileInfo(path).isDir());
}

void ChartExportTest::saveDialog_data() {
    QTest::addColumn<ChartKind>("kind");
    QTest::addColumn<QString>("defaultName");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");

    // Names relative to the test's folder; written is empty for a failure.
    QTest::newRow("Chart1, PNG, suffix added")
        << ChartKind::Values << "velmarine-valeurs.png" << 0 << "choisi"
        << "choisi.png";
    // ".v2" is not the chosen type's suffix, so ".pdf" is appended after it.
    QTest::newRow("Chart1, PDF, suffix added to another")
        << ChartKind::Values << "velmarine-valeurs.png" << 2 << "choisi.v2"
        << "choisi.v2.pdf";
    // An uppercase ".SVG" counts as the SVG suffix and is kept as typed.
    QTest::newRow("Chart2, SVG, suffix kept")
        << ChartKind::Tally << "velmarine-diagramme.png" << 1 << "choisi.SVG"
        << "choisi.SVG";
    // An absolute chosen name stays absolute when joined to the test folder, so the PDF would go
    // under /proc/self and fail.
    QTest::newRow("Chart2, PDF, failure shown")
        << ChartKind::Tally << "velmarine-diagramme.png" << 2 << "/proc/self/choisi" << QString();
}

// "Enregistrer l'image…" offers the three types with the chart's name in the
// Pictures folder, writes the chosen type, and shows a failure in a message
// box that names the file.
void ChartExportTest::saveDialog() {
    QFETCH(ChartKind, kind);
    QFETCH(QString, defaultName);
    QFETCH(int, type);
    QFETCH(QString, chosen);
    QFETCH(QString, written);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    LoneChart lone(kind);
    QVERIFY(QTest::qWaitForWindowExposed(lone.chart.get()));
    lone.plot();
    QCustomPlot& chart = *lone.chart;
    // The provider captures nothing; kCaption is a namespace-level constant.
    SetImageCaption(chart, [] { return kCaption; });

    QMenu* menu = OpenMenu(chart);
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    MenuAction(chart, "SaveImage")->trigger();
    menu->close();

    // A QPointer turns null once the dialog is deleted, which is how the wait below sees it close.
    QPointer<QFileDialog> dialog = chart.findChild<QFileDialog*>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    const QStringList types = dialog->nameFilters();
    QCOMPARE(types.size(), 3);
    QVERIFY(types[0].contains(QLatin1String("*.png")));
    QVERIFY(types[1].contains(QLatin1String("*.svg")));
    QVERIFY(types[2].contains(QLatin1String("*.pdf")));
    // The proposed file is the chart's default name inside the Pictures folder set up by
    // setUpSuite.
    QCOMPARE(dialog->selectedFiles(), QStringList{QDir(pictures_).filePath(defaultName)});

    const QString target = QDir(folder.path()).filePath(chosen);
    dialog->selectNameFilter(types[type]);
    dialog->selectFile(target);
    // As the dialog's own button does.
    QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));
    QTRY_VERIFY(!dialog);

    auto* box = chart.findChild<QMessageBox*>();
    if (written.isEmpty()) {
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(box->icon(), QMessageBox::Warning);
        // The message names the target with ".pdf" appended.
        QVERIFY2(box->text().contains(QStringLiteral("« %1.pdf »").arg(target)),
                 qPrintable(box->text()));
        box->close();
        QCOMPARE(FilesIn(folder.path()), QStringList());
    } else {
        QVERIFY(!box);
        QCOMPARE(FilesIn(folder.path()), QStringList{written});
        const QByteArray bytes = Contents(QDir(folder.path()).filePath(written));
        // Each type is checked by its content: PNG at device pixels, SVG with its caption, PDF by
        // its header.
        if (type == 0) QCOMPARE(QImage::fromData(bytes, "PNG").size(), DevicePixels(chart));
        if (type == 1) QVERIFY(ReadSvg(bytes).joined().contains(kCaption));
        if (type == 2) QVERIFY(bytes.startsWith("%PDF-"));
    }
    // Nothing was ever written to the default Pictures folder.
    QCOMPARE(FilesIn(pictures_), QStringList());
}

QTEST_MAIN(ChartExportTest)
#include "chart_export_test.moc"
