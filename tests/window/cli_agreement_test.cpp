// SPDX-License-Identifier: GPL-3.0-or-later
// velmarine-run prints what the window shows for the same inputs and seed:
// every box with its label, the shown seed, the fit line, the binomial's
// line (--binomial, the box BinomialN) and both charts' "Copier les données",
// in the locale the test runs in.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QTest>
#include <qcustomplot.h>

#include "present/data_input.h"
#include "present/form.h"
#include "present/names.h"
#include "window/main_window.h"
#include "window/ui_text.h"
#include "window_test_support.h"

using namespace velmarine;
using namespace velmarine::testing;

class CliAgreementTest : public WindowTest {
    Q_OBJECT

public:
    CliAgreementTest() : WindowTest(Opens::NoWindow) {}

private slots:
    void sameLines_data();
    void sameLines();
    void sameDataLines_data();
    void sameDataLines();
    void badDataRefusedAlike_data();
    void badDataRefusedAlike();
};

namespace {

// The program's output for a run, as lines, and the text after them.
struct CliRun {
    QStringList lines;  // the 14 boxes, the seed, the fit line and the binomial's
    QString data;       // the values' and the tally's data
};

CliRun RunCli(int lambda, int n, const QString& seed, const QString& binomial) {
    QProcess cli;
    QStringList arguments = {QStringLiteral("--lambda"), QString::number(lambda),
                             QStringLiteral("--n"),      QString::number(n),
                             QStringLiteral("--seed"),   seed,
                             QStringLiteral("--values"), QStringLiteral("--tally")};
    if (!binomial.isEmpty()) arguments << QStringLiteral("--binomial") << binomial;
    cli.start(QStringLiteral(VELMARINE_RUN_PROGRAM), arguments);
    CliRun run;
    if (!cli.waitForFinished(60000) || cli.exitStatus() != QProcess::NormalExit ||
        cli.exitCode() != 0)
        return run;
    const QString out = QString::fromUtf8(cli.readAllStandardOutput());
    qsizetype at = 0;
    for (int line = 0; line < (binomial.isEmpty() ? 16 : 17); ++line) {
        const qsizetype end = out.indexOf(QLatin1Char('\n'), at);
        if (end < 0) return run;
        run.lines << out.mid(at, end - at);
        at = end + 1;
    }
    run.data = out.mid(at);
    return run;
}

// velmarine-run with these arguments and standard input: its exit code, its
// output and its error stream.
struct CliOutput {
    int code = -1;
    QString out, err;
};
CliOutput RunCliWith(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess cli;
    cli.start(QStringLiteral(VELMARINE_RUN_PROGRAM), arguments);
    cli.write(input);
    cli.closeWriteChannel();
    CliOutput o;
    if (!cli.waitForFinished(60000) || cli.exitStatus() != QProcess::NormalExit) return o;
    o.code = cli.exitCode();
    o.out = QString::fromUtf8(cli.readAllStandardOutput());
    o.err = QString::fromUtf8(cli.readAllStandardError());
    return o;
}

// The window's boxes and seed as velmarine-run prints them.
QStringList BoxLines(TForm1& form) {
    QStringList lines;
    for (const present::Box box : present::kAllBoxes) {
        const QString name = QString::fromStdString(present::ObjectName(box));
        auto* label = Child<QLabel>(&form, QLatin1String(present::form::PlaceOf(box).label));
        auto* edit = Child<QLineEdit>(&form, name);
        if (!label || !edit) return {};
        lines << name + QLatin1Char('\t') + label->text() + QLatin1Char('\t') + edit->text();
    }
    lines << QStringLiteral("SeedShown\t") +
                 Child<QLabel>(&form, QStringLiteral("LabelSeedShown"))->text() +
                 QLatin1Char('\t') + Child<QLineEdit>(&form, QStringLiteral("SeedShown"))->text();
    return lines;
}

// "Données…", then "Appliquer" with the set of that index (0: the text).
DataDialog* ApplyData(TForm1& form, int set, const QString& text = {}) {
    Child<QPushButton>(&form, QStringLiteral("DataButton"))->click();
    auto* dialog = form.findChild<DataDialog*>(QStringLiteral("DataDialog"));
    if (!dialog) return nullptr;
    Child<QPlainTextEdit>(dialog, QStringLiteral("DataInput"))->setPlainText(text);
    Child<QComboBox>(dialog, QStringLiteral("DataSet"))->setCurrentIndex(set);
    Child<QPushButton>(dialog, QStringLiteral("DataApply"))->click();
    return dialog;
}

QString CopiedData(QCustomPlot* chart) {
    QGuiApplication::clipboard()->clear();
    auto* copy = chart ? chart->findChild<QAction*>(QStringLiteral("CopyData")) : nullptr;
    if (!copy) return QString();
    copy->trigger();
    return QGuiApplication::clipboard()->text();
}

}  // namespace

void CliAgreementTest::sameLines_data() {
    QTest::addColumn<int>("lambda");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("seed");
    // The binomial's n, empty for none; below λ the window's box raises it.
    QTest::addColumn<QString>("binomial");

    QTest::newRow("the default run") << 49 << 1000 << "123456789"
                                     << "";
    QTest::newRow("smallest mean, fewest values") << 1 << 2 << "0"
                                                  << "";
    QTest::newRow("narrow law, binomial below λ") << 3 << 200 << "7"
                                                  << "2";
    QTest::newRow("curves as lines, binomial") << 50 << 2000 << "42"
                                               << "1000";
    QTest::newRow("tally as an area") << 5000 << 3000 << "4294967295"
                                      << "";
    QTest::newRow("largest mean, n = 10^9") << 50000 << 5000 << "2026"
                                            << "1000000000";
    // Long runs, whose deviation the x87 type once got wrong in its 15th digit.
    QTest::newRow("60000 values at 2500") << 2500 << 60000 << "7"
                                          << "";
    QTest::newRow("60000 values at 6400") << 6400 << 60000 << "2026"
                                          << "";
    QTest::newRow("60000 values at 50000") << 50000 << 60000 << "99"
                                           << "";
}

void CliAgreementTest::sameLines() {
    QFETCH(int, lambda);
    QFETCH(int, n);
    QFETCH(QString, seed);
    QFETCH(QString, binomial);

    const CliRun cli = RunCli(lambda, n, seed, binomial);
    QCOMPARE(cli.lines.size(), binomial.isEmpty() ? 16 : 17);

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Child<QSpinBox>(&form, QStringLiteral("SpinEdit2"))->setValue(lambda);
    Child<QSpinBox>(&form, QStringLiteral("SpinEdit1"))->setValue(n);
    Child<QLineEdit>(&form, QStringLiteral("SeedInput"))->setText(seed);
    Child<QLineEdit>(&form, QStringLiteral("BinomialN"))->setText(binomial);
    Child<RadioGroup>(&form, QStringLiteral("RadioGroup1"))->setItemIndex(1);  // no plot
    Child<QPushButton>(&form, QStringLiteral("Button1Depart"))->click();
    QVERIFY(!form.isBusy());

    // The boxes as the window shows them after a run, beside their labels.
    int line = 0;
    for (const present::Box box : present::kAllBoxes) {
        const QString name = QString::fromStdString(present::ObjectName(box));
        auto* label = Child<QLabel>(&form, QLatin1String(present::form::PlaceOf(box).label));
        auto* edit = Child<QLineEdit>(&form, name);
        QVERIFY(label && edit);
        const QString shown = name + QLatin1Char('\t') + label->text() + QLatin1Char('\t');
        const QString& printed = cli.lines[line++];
        if (box == present::Box::RunSeconds) {
            // Two measurements of one duration: both seconds in the locale.
            QVERIFY2(printed.startsWith(shown), qPrintable(printed));
            bool ok = false;
            QVERIFY(ReadFigure(printed.mid(shown.size()), &ok) >= 0 && ok);
            QVERIFY(ReadFigure(edit->text(), &ok) >= 0 && ok);
            continue;
        }
        QCOMPARE(printed, shown + edit->text());
    }
    QCOMPARE(cli.lines[line++], QStringLiteral("SeedShown\t") +
                                    Child<QLabel>(&form, QStringLiteral("LabelSeedShown"))->text() +
                                    QLatin1Char('\t') +
                                    Child<QLineEdit>(&form, QStringLiteral("SeedShown"))->text());

    // The fit line and the data once the run is plotted.
    Child<QPushButton>(&form, QStringLiteral("Button3Trace"))->click();
    QVERIFY(!form.isBusy());
    auto* fit = Child<QCPTextElement>(&form, QStringLiteral("FitLine"));
    QVERIFY(fit);
    QCOMPARE(cli.lines[line++], fit->text());
    // The binomial's line under the calculator's, and Series8 in the legend.
    auto* series8 = Child<QCPGraph>(&form, QStringLiteral("Series8"));
    QVERIFY(series8);
    if (!binomial.isEmpty()) {
        auto* b = Child<QCPTextElement>(&form, QStringLiteral("BinomialLine"));
        QVERIFY(b);
        QCOMPARE(cli.lines[line++], b->text());
        QVERIFY(series8->data()->size() > 0);
        QVERIFY(series8->parentPlot()->legend->hasItemWithPlottable(series8));
        QCOMPARE(Child<QLineEdit>(&form, QStringLiteral("BinomialN"))->text().toInt(),
                 std::max(binomial.toInt(), lambda));
    } else {
        QVERIFY(!Child<QCPTextElement>(&form, QStringLiteral("BinomialLine")));
        QCOMPARE(series8->data()->size(), 0);
        QVERIFY(!series8->parentPlot()->legend->hasItemWithPlottable(series8));
    }
    const QString values = CopiedData(Child<QCustomPlot>(&form, QStringLiteral("Chart1")));
    const QString tally = CopiedData(Child<QCustomPlot>(&form, QStringLiteral("Chart2")));
    // Each copy names the run, then gives its header, in the language both
    // faces share.
    const QString caption = UiText("λ = {lambda} ; N = {n} ; graine {seed}")
                                .replace(QStringLiteral("{lambda}"), QString::number(lambda))
                                .replace(QStringLiteral("{n}"), QString::number(n))
                                .replace(QStringLiteral("{seed}"), seed) +
                            QLatin1Char('\n');
    QVERIFY2(values.startsWith(caption + UiText("tirage\tvaleur\n")), qPrintable(values.left(80)));
    QVERIFY2(tally.startsWith(caption + UiText("valeur\ttirages\tPoisson\tGauss\n")) ||
                 !binomial.isEmpty(),
             qPrintable(tally.left(80)));
    QCOMPARE(cli.data, values + tally);
}

void CliAgreementTest::sameDataLines_data() {
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("id");
    QTest::newRow("horse kicks") << 1 << "chevaux";
    QTest::newRow("alpha particles") << 2 << "particules";
    QTest::newRow("flying bombs") << 3 << "bombes";
}

// A classic set gives the same boxes, χ² line, estimate line and tally in the
// window as velmarine-run --data-set.
void CliAgreementTest::sameDataLines() {
    QFETCH(int, set);
    QFETCH(QString, id);
    const CliOutput cli = RunCliWith({QStringLiteral("--data-set"), id});
    QCOMPARE(cli.code, 0);
    QStringList lines = cli.out.split(QLatin1Char('\n'));

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    DataDialog* dialog = ApplyData(form, set);
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    QVERIFY(!form.isBusy());
    QStringList boxes = BoxLines(form);
    QCOMPARE(boxes.size(), 15);
    // "Durée du tracé" is a measured duration, which the command line, having
    // no plot to time, leaves blank as after a run.
    const QString plotSeconds = boxes[13].section(QLatin1Char('\t'), 2);
    bool ok = false;
    QVERIFY(ReadFigure(plotSeconds, &ok) >= 0 && ok);
    boxes[13].chop(plotSeconds.size());
    boxes[13] += QLatin1Char(' ');
    QCOMPARE(lines.mid(0, boxes.size()), boxes);
    auto* fit = Child<QCPTextElement>(&form, QStringLiteral("FitLine"));
    auto* estimate = Child<QCPTextElement>(&form, QStringLiteral("EstimateLine"));
    QVERIFY(fit && estimate);
    QCOMPARE(lines[boxes.size()], fit->text());
    QCOMPARE(lines[boxes.size() + 1], estimate->text());
    QVERIFY2(estimate->text().contains(QStringLiteral("λ̂")), qPrintable(estimate->text()));
    const QString tally = CopiedData(Child<QCustomPlot>(&form, QStringLiteral("Chart2")));
    QCOMPARE(QStringList(lines.mid(boxes.size() + 2)).join(QLatin1Char('\n')), tally);
    // A frequency table leaves Chart1 empty; "Depart" goes back to drawing.
    // The copies name the set, not a seed.
    const QString caption = tally.section(QLatin1Char('\n'), 0, 0);
    QCOMPARE(caption,
             UiText("{name} ; N = {n}")
                 .replace(QStringLiteral("{name}"), UiText(present::ClassicSets()[set - 1].title))
                 .replace(QStringLiteral("{n}"),
                          Child<QLineEdit>(&form, QStringLiteral("Edit1"))->text()));
    QVERIFY(CopiedData(Child<QCustomPlot>(&form, QStringLiteral("Chart1"))).isEmpty());
    // The same counts opened from a file ("Ouvrir…") give the same lines.
    QTemporaryFile file;
    QVERIFY(file.open());
    const auto& counts = present::ClassicSets()[set - 1].counts;
    for (std::size_t k = 0; k < counts.size(); ++k)
        file.write(QStringLiteral("%1\t%2\n").arg(k).arg(counts[k]).toUtf8());
    file.close();
    const QString fitText = fit->text();
    const QString estimateText = estimate->text();
    Child<QPushButton>(&form, QStringLiteral("DataButton"))->click();
    QVERIFY(dialog->loadFile(file.fileName()));
    QVERIFY(!dialog->loadFile(file.fileName() + QStringLiteral(".absent")));
    QVERIFY(!Child<QLabel>(dialog, QStringLiteral("DataError"))->text().isEmpty());
    Child<QPushButton>(dialog, QStringLiteral("DataApply"))->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(ChartLineText(*Child<QCustomPlot>(&form, QStringLiteral("Chart2")),
                           QStringLiteral("FitLine")),
             fitText);
    QCOMPARE(ChartLineText(*Child<QCustomPlot>(&form, QStringLiteral("Chart2")),
                           QStringLiteral("EstimateLine")),
             estimateText);
    Child<QPushButton>(&form, QStringLiteral("Button1Depart"))->click();
    QVERIFY(!form.isBusy());
    QVERIFY(ChartLineText(*Child<QCustomPlot>(&form, QStringLiteral("Chart2")),
                          QStringLiteral("EstimateLine"))
                .isEmpty());
}

void CliAgreementTest::badDataRefusedAlike_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("a decimal") << "1\n2\n\n4\n5\n6\n3.5\n";
    QTest::newRow("a list and a table") << "0;3\n4";
    QTest::newRow("too many values") << "0;60000\n1;1";
    QTest::newRow("nothing") << " \n";
}

// Refused data: the dialog says why, as velmarine-run does with status 2,
// and the run on show stays as it was.
void CliAgreementTest::badDataRefusedAlike() {
    QFETCH(QString, text);
    const CliOutput cli =
        RunCliWith({QStringLiteral("--data"), QStringLiteral("-")}, text.toUtf8());
    QCOMPARE(cli.code, 2);
    QVERIFY(cli.out.isEmpty());

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Child<QLineEdit>(&form, QStringLiteral("SeedInput"))->setText(QStringLiteral("123456789"));
    Child<RadioGroup>(&form, QStringLiteral("RadioGroup1"))->setItemIndex(0);
    Child<QPushButton>(&form, QStringLiteral("Button1Depart"))->click();
    QVERIFY(!form.isBusy());
    const QStringList before = BoxLines(form);
    auto* chart2 = Child<QCustomPlot>(&form, QStringLiteral("Chart2"));
    const QString fitBefore = ChartLineText(*chart2, QStringLiteral("FitLine"));
    const QString tallyBefore = CopiedData(chart2);

    DataDialog* dialog = ApplyData(form, 0, text);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(QStringLiteral("velmarine-run: ") +
                 Child<QLabel>(dialog, QStringLiteral("DataError"))->text() + QLatin1Char('\n'),
             cli.err);
    QCOMPARE(BoxLines(form), before);
    QCOMPARE(ChartLineText(*chart2, QStringLiteral("FitLine")), fitBefore);
    QCOMPARE(CopiedData(chart2), tallyBefore);
}

QTEST_MAIN(CliAgreementTest)
#include "cli_agreement_test.moc"
