// SPDX-License-Identifier: GPL-3.0-or-later
// The window speaks one language: the user's message language when the
// catalogue has it, French otherwise, in its own texts and in Qt's (the save
// dialog, a box's context menu). This program runs in C, in French, and in
// English, Spanish and German (LANGUAGE=en, es, de).

#include <memory>
#include <utility>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <qcustomplot.h>

#include "present/chart_looks.h"
#include "present/form.h"
#include "present/live_run.h"
#include "window/charts.h"
#include "window/main_window.h"
#include "window/radio_group.h"
#include "window/ui_text.h"
#include "window_test_support.h"

using namespace velmarine;
using namespace velmarine::testing;
using namespace velmarine::present::form;

namespace {

// The language CTest runs this program in: the one LANGUAGE or LC_ALL asks
// for among those with texts, French in C and in French.
QString RunLanguage() {
    for (const char* code : {"en", "es", "de"})
        if (qEnvironmentVariable("LANGUAGE").startsWith(QLatin1String(code)) ||
            qEnvironmentVariable("LC_ALL").startsWith(QLatin1String(code)))
            return QString::fromLatin1(code);
    return QStringLiteral("fr");
}

// A few texts as a reader of each language sees them, Qt's own included.
struct Seen {
    const char* language;
    const char* depart;
    const char* fin;
    const char* trace;
    const char* label4;
    const char* fitStart;
    QStringList menu;    // a box's context menu
    QStringList dialog;  // a save dialog's buttons
};

Seen SeenIn(const QString& language) {
    const Seen all[] = {
        {"fr",
         "Depart",
         "Fin",
         "Tracé",
         "moyenne experimentale",
         "Poisson : χ² = ",
         {QStringLiteral("Copier"), QStringLiteral("Coller")},
         {QStringLiteral("Enregistrer"), QStringLiteral("Annuler")}},
        {"en",
         "Start",
         "End",
         "Plot",
         "sample mean",
         "Poisson: χ² = ",
         {QStringLiteral("Copy"), QStringLiteral("Paste")},
         {QStringLiteral("Save"), QStringLiteral("Cancel")}},
        {"es",
         "Inicio",
         "Fin",
         "Trazar",
         "media muestral",
         "Poisson: χ² = ",
         {QStringLiteral("Copiar"), QStringLiteral("Pegar")},
         {QStringLiteral("Guardar"), QStringLiteral("Cancelar")}},
        {"de",
         "Start",
         "Ende",
         "Zeichnen",
         "Stichprobenmittel",
         "Poisson: χ² = ",
         {QStringLiteral("Kopieren"), QStringLiteral("Einfügen")},
         {QStringLiteral("Speichern"), QStringLiteral("Abbrechen")}},
    };
    for (const Seen& s : all)
        if (language == QLatin1String(s.language)) return s;
    return all[0];
}

QStringList Plain(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* a : actions)
        texts.append(a->text().remove(QLatin1Char('&')).section('\t', 0, 0));
    return texts;
}

}  // namespace

class WindowLanguageTest : public WindowTest {
    Q_OBJECT

private slots:
    void languageFollowsTheEnvironment();
    void everyTextComesFromTheCatalogue();
    void qtTextsInTheSameLanguage();
};

void WindowLanguageTest::languageFollowsTheEnvironment() {
    QCOMPARE(QString::fromUtf8(present::CurrentLanguage().data()), RunLanguage());
    // A few texts as a reader sees them, so that a catalogue that translated
    // nothing could not pass.
    const Seen seen = SeenIn(RunLanguage());
    for (const auto& [name, text] :
         {std::pair{"Button1Depart", seen.depart}, std::pair{"Button2Fin", seen.fin},
          std::pair{"Button3Trace", seen.trace}}) {
        auto* button = form_->findChild<QPushButton*>(QLatin1String(name));
        QVERIFY(button);
        QCOMPARE(button->text(), QString::fromUtf8(text));
    }
    auto* label = form_->findChild<QLabel*>(QStringLiteral("Label4"));
    QVERIFY(label);
    QCOMPARE(label->text(), QString::fromUtf8(seen.label4));
}

void WindowLanguageTest::everyTextComesFromTheCatalogue() {
    for (const LabelPlace& l : kLabels) {
        auto* label = form_->findChild<QLabel*>(QLatin1String(l.name));
        QVERIFY2(label, l.name);
        QCOMPARE(label->text(), UiText(l.text));
    }
    for (const ButtonPlace& b : {kButton1DepartControl, kButton2FinControl, kButton3TraceControl,
                                 kButtonPauseControl, kButtonStepControl}) {
        auto* button = form_->findChild<QPushButton*>(QLatin1String(b.place.name));
        QVERIFY2(button, b.place.name);
        QCOMPARE(button->text(), UiText(b.caption));
    }
    for (const SpinPlace& s : {kSpinEdit1, kSpinEdit2}) {
        auto* spin = form_->findChild<QSpinBox*>(QLatin1String(s.place.name));
        QVERIFY(spin);
        QCOMPARE(spin->toolTip(), UiText(s.tip));
    }
    const QList<QRadioButton*> choices = form_->findChildren<QRadioButton*>();
    QCOMPARE(choices.size(), qsizetype{2});
    for (int i = 0; i < 2; ++i) QCOMPARE(choices[i]->text(), UiText(kRadioGroup1Items[i]));
    auto* speed = form_->findChild<QComboBox*>(QLatin1String(kAnimationSpeed.name));
    QVERIFY(speed);
    for (int i = 0; i < speed->count(); ++i)
        QCOMPARE(speed->itemText(i),
                 UiText(present::kAnimationSpeedItems[static_cast<std::size_t>(i)]));

    // After a plotted run: the chart titles, the legend and the fit line.
    form_->findChild<RadioGroup*>(QLatin1String(kRadioGroup1.name))->setItemIndex(0);
    form_->findChild<QPushButton*>(QStringLiteral("Button1Depart"))->click();
    auto* chart2 = form_->findChild<QCustomPlot*>(QLatin1String(kChart2.name));
    QVERIFY(chart2);
    QTRY_VERIFY(!ChartLineText(*chart2, QStringLiteral("FitLine")).isEmpty());
    QStringList titles;
    for (int i = 0; i < chart2->plotLayout()->elementCount(); ++i)
        if (auto* text = qobject_cast<QCPTextElement*>(chart2->plotLayout()->elementAt(i)))
            titles.append(text->text());
    QVERIFY2(titles.contains(UiText(kChart2Title)), qPrintable(titles.join(QLatin1Char('|'))));
    const QString fit = ChartLineText(*chart2, QStringLiteral("FitLine"));
    QVERIFY2(fit.startsWith(QString::fromUtf8(SeenIn(RunLanguage()).fitStart)), qPrintable(fit));
    QStringList legend;
    for (int i = 0; i < chart2->legend->itemCount(); ++i)
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(chart2->legend->item(i)))
            legend.append(item->plottable()->name());
    QVERIFY(legend.contains(UiText(present::LookOf(present::Series::TallyArea).legendName)));
}

void WindowLanguageTest::qtTextsInTheSameLanguage() {
    // A box's context menu, as a right click opens it.
    auto* seed = form_->findChild<QLineEdit*>(QLatin1String(kSeedInput.name));
    QVERIFY(seed);
    const std::unique_ptr<QMenu> menu(seed->createStandardContextMenu());
    const QStringList entries = Plain(menu->actions());
    for (const QString& wanted : SeenIn(RunLanguage()).menu)
        QVERIFY2(entries.contains(wanted), qPrintable(entries.join(QLatin1Char('|'))));

    // The buttons of a save dialog drawn by Qt, as "Enregistrer l'image…" opens it.
    QFileDialog dialog(form_, UiText(present::kSaveImageTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QStringList captions;
    for (const QAbstractButton* b : buttons->buttons())
        captions.append(b->text().remove(QLatin1Char('&')));
    for (const QString& wanted : SeenIn(RunLanguage()).dialog)
        QVERIFY2(captions.contains(wanted), qPrintable(captions.join(QLatin1Char('|'))));
}

QTEST_MAIN(WindowLanguageTest)
#include "window_language_test.moc"
