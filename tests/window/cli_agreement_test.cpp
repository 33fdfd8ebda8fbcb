// SPDX-License-Identifier: GPL-3.0-or-later
// velmarine-run prints what the window shows for the same inputs and seed:
// every box with its label, the shown seed, the fit line, the binomial's
// line (--binomial, the box BinomialN) and both charts' "Copier les données",
// in the locale the test runs in. The report is read as JSON (--format json),
// each part by its name, so that a report without a part fails saying which.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

// The report of velmarine-run --format json with these arguments, or, in
// error, why there is none.
struct CliReport {
    QJsonObject json;
    QString error;

    QJsonObject box(const QString& name) const { return json[u"boxes"][name].toObject(); }
    // A line under Chart2 by its object name; null when the report has none.
    QJsonValue line(const QString& name) const { return json[u"lines"][name]; }
};
CliReport RunCliJson(QStringList arguments, const QByteArray& input = {}) {
    arguments << QStringLiteral("--format") << QStringLiteral("json");
    const CliOutput o = RunCliWith(arguments, input);
    CliReport r;
    if (o.code != 0) {
        r.error = QStringLiteral("velmarine-run %1 exited with %2: %3")
                      .arg(arguments.join(QLatin1Char(' ')))
                      .arg(o.code)
                      .arg(o.err);
        return r;
    }
    QJsonParseError e{};
    const QJsonDocument document = QJsonDocument::fromJson(o.out.toUtf8(), &e);
    if (e.error != QJsonParseError::NoError || !document.isObject())
        r.error = QStringLiteral("velmarine-run %1: not a JSON object: %2 at %3")
                      .arg(arguments.join(QLatin1Char(' ')), e.errorString())
                      .arg(e.offset);
    r.json = document.object();
    return r;
}

// A chart's data from the report as its "Copier les données" writes it: the
// caption line, the header, the rows, each cell as printed.
QString DataText(const QJsonValue& part) {
    const auto line = [](const QJsonArray& cells) {
        QStringList texts;
        for (const QJsonValue& cell : cells) texts << cell.toString();
        return texts.join(QLatin1Char('\t')) + QLatin1Char('\n');
    };
    QString text =
        part[u"caption"].toString() + QLatin1Char('\n') + line(part[u"header"].toArray());
    for (const QJsonValue& row : part[u"rows"].toArray()) text += line(row.toArray());
    return text;
}

// Where the report's boxes and shown seed differ from the window's, one line
// each; empty when they agree. A box named in measured holds a duration
// measured by each: a figure in both. One named in unplotted holds the
// duration of a plot that the command line does not make: a figure in the
// window, the blank " " in the report.
QString BoxesDiffer(const CliReport& cli, const TForm1& form, const QStringList& measured,
                    const QStringList& unplotted = {}) {
    QList<std::pair<QString, QString>> boxes;  // object name, label's object name
    for (const present::Box box : present::kAllBoxes)
        boxes.emplaceBack(QString::fromStdString(present::ObjectName(box)),
                          QLatin1String(present::form::PlaceOf(box).label));
    boxes.emplaceBack(QLatin1String(present::form::kSeedShown.name),
                      QLatin1String(present::form::kSeedShownLabel.name));
    QStringList differences;
    for (const auto& [name, labelName] : boxes) {
        auto* label = Child<QLabel>(&form, labelName);
        auto* edit = Child<QLineEdit>(&form, name);
        const QJsonObject printed = cli.box(name);
        if (!label || !edit) {
            differences << name + QStringLiteral(": not in the window");
            continue;
        }
        if (printed.isEmpty()) {
            differences << name + QStringLiteral(": not in the report");
            continue;
        }
        const QString printedLabel = printed[u"label"].toString();
        const QString printedText = printed[u"text"].toString();
        if (printedLabel != label->text())
            differences << QStringLiteral("%1's label: printed \"%2\", shown \"%3\"")
                               .arg(name, printedLabel, label->text());
        const auto figure = [](const QString& text) {
            bool ok = false;
            return ReadFigure(text, &ok) >= 0 && ok;
        };
        if (measured.contains(name) || unplotted.contains(name)) {
            const bool printedOk =
                unplotted.contains(name) ? printedText == QStringLiteral(" ") : figure(printedText);
            if (!printedOk || !figure(edit->text()))
                differences << QStringLiteral("%1, a duration: printed \"%2\", shown \"%3\"")
                                   .arg(name, printedText, edit->text());
        } else if (printedText != edit->text()) {
            differences << QStringLiteral("%1: printed \"%2\", shown \"%3\"")
                               .arg(name, printedText, edit->text());
        }
    }
    return differences.join(QLatin1Char('\n'));
}

// The window's boxes and shown seed, each as "name\tlabel\ttext"; empty when
// one is missing.
QStringList BoxLines(TForm1& form) {
    QStringList lines;
    for (const present::Box box : present::kAllBoxes) {
        const QString name = QString::fromStdString(present::ObjectName(box));
        auto* label = Child<QLabel>(&form, QLatin1String(present::form::PlaceOf(box).label));
        auto* edit = Child<QLineEdit>(&form, name);
        if (!label || !edit) return {};
        lines << name + QLatin1Char('\t') + label->text() + QLatin1Char('\t') + edit->text();
    }
    auto* label = Child<QLabel>(&form, QLatin1String(present::form::kSeedShownLabel.name));
    auto* seed = Child<QLineEdit>(&form, QLatin1String(present::form::kSeedShown.name));
    if (!label || !seed) return {};
    lines << seed->objectName() + QLatin1Char('\t') + label->text() + QLatin1Char('\t') +
                 seed->text();
    return lines;
}

// "Données…", then "Appliquer" with the set of that index (0: the text).
DataDialog* ApplyData(TForm1& form, int set, const QString& text = {}) {
    Child<QPushButton>(&form, QStringLiteral("DataButton"))->click();
    auto* dialog = form.findChild<DataDialog*>(QStringLiteral("DataView"));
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

    QStringList arguments = {QStringLiteral("--lambda"), QString::number(lambda),
                             QStringLiteral("--n"),      QString::number(n),
                             QStringLiteral("--seed"),   seed,
                             QStringLiteral("--values"), QStringLiteral("--tally")};
    if (!binomial.isEmpty()) arguments << QStringLiteral("--binomial") << binomial;
    const CliReport cli = RunCliJson(arguments);
    QVERIFY2(cli.error.isEmpty(), qPrintable(cli.error));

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

    // The boxes as the window shows them after a run, beside their labels;
    // the draw's duration is measured twice.
    const QString differences = BoxesDiffer(cli, form, {QStringLiteral("Edit3")});
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    QCOMPARE(cli.json[u"seed"].toInteger(-1), seed.toLongLong());

    // The fit line and the data once the run is plotted.
    Child<QPushButton>(&form, QStringLiteral("Button3Trace"))->click();
    QVERIFY(!form.isBusy());
    auto* fit = Child<QCPTextElement>(&form, QStringLiteral("FitLine"));
    QVERIFY(fit);
    QCOMPARE(cli.line(QStringLiteral("FitLine")).toString(), fit->text());
    // The binomial's line under the calculator's, and Series8 in the legend.
    auto* series8 = Child<QCPGraph>(&form, QStringLiteral("Series8"));
    QVERIFY(series8);
    if (!binomial.isEmpty()) {
        auto* b = Child<QCPTextElement>(&form, QStringLiteral("BinomialLine"));
        QVERIFY(b);
        QCOMPARE(cli.line(QStringLiteral("BinomialLine")).toString(), b->text());
        QVERIFY(series8->data()->size() > 0);
        QVERIFY(series8->parentPlot()->legend->hasItemWithPlottable(series8));
        QCOMPARE(Child<QLineEdit>(&form, QStringLiteral("BinomialN"))->text().toInt(),
                 std::max(binomial.toInt(), lambda));
        QCOMPARE(cli.box(QStringLiteral("BinomialN"))[u"text"].toString(),
                 Child<QLineEdit>(&form, QStringLiteral("BinomialN"))->text());
    } else {
        // The row stays for the box, its line blank.
        const auto* b = Child<QCPTextElement>(&form, QStringLiteral("BinomialLine"));
        QVERIFY(!b || b->text().trimmed().isEmpty());
        QVERIFY(cli.line(QStringLiteral("BinomialLine")).isUndefined());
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
    QCOMPARE(DataText(cli.json[u"values"]), values);
    QCOMPARE(DataText(cli.json[u"tally"]), tally);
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
    const CliReport cli = RunCliJson({QStringLiteral("--data-set"), id});
    QVERIFY2(cli.error.isEmpty(), qPrintable(cli.error));

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    DataDialog* dialog = ApplyData(form, set);
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    QVERIFY(!form.isBusy());
    // "Durée du tracé" is a measured duration, which the command line, having
    // no plot to time, leaves blank as after a run.
    const QString differences = BoxesDiffer(cli, form, {}, {QStringLiteral("Edit14")});
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    QVERIFY(cli.json[u"loaded"].toBool());
    QVERIFY(cli.json[u"seed"].isNull());
    auto* fit = Child<QCPTextElement>(&form, QStringLiteral("FitLine"));
    auto* estimate = Child<QCPTextElement>(&form, QStringLiteral("EstimateLine"));
    QVERIFY(fit && estimate);
    QCOMPARE(cli.line(QStringLiteral("FitLine")).toString(), fit->text());
    QCOMPARE(cli.line(QStringLiteral("EstimateLine")).toString(), estimate->text());
    QVERIFY2(estimate->text().contains(QStringLiteral("λ̂")), qPrintable(estimate->text()));
    const QString tally = CopiedData(Child<QCustomPlot>(&form, QStringLiteral("Chart2")));
    QCOMPARE(DataText(cli.json[u"tally"]), tally);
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
    QCOMPARE(before.size(), qsizetype(present::kBoxCount + 1));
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
