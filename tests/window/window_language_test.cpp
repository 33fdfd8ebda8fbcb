// SPDX-License-Identifier: GPL-3.0-or-later
// The window speaks one language: the user's message language when the
// catalogue has it, French otherwise, in its own texts and in Qt's (the save
// dialog, a box's context menu). This program runs in C, in French and in
// English (LANGUAGE=en).

#include <memory>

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

// The language CTest runs this program in: English where LANGUAGE or LC_ALL
// asks for it, French in C and in French.
bool EnglishRun() {
    return qEnvironmentVariable("LANGUAGE").startsWith(QLatin1String("en")) ||
           qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("en"));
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
    QCOMPARE(QString::fromUtf8(present::CurrentLanguage().data()),
             EnglishRun() ? QStringLiteral("en") : QStringLiteral("fr"));
    // A few texts as a reader sees them, so that a catalogue that translated
    // nothing could not pass.
    struct Row {
        const char* name;
        const char* french;
        const char* english;
    };
    for (const Row& r : {Row{"Button1Depart", "Depart", "Start"}, Row{"Button2Fin", "Fin", "End"},
                         Row{"Button3Trace", "Tracé", "Plot"}}) {
        auto* button = form_->findChild<QPushButton*>(QLatin1String(r.name));
        QVERIFY(button);
        QCOMPARE(button->text(), QString::fromUtf8(EnglishRun() ? r.english : r.french));
    }
    auto* label = form_->findChild<QLabel*>(QStringLiteral("Label4"));
    QVERIFY(label);
    QCOMPARE(label->text(), EnglishRun() ? QStringLiteral("sample mean")
                                         : QStringLiteral("moyenne experimentale"));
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
    QVERIFY(fit.startsWith(EnglishRun() ? QStringLiteral("Poisson: χ² = ")
                                        : QStringLiteral("Poisson : χ² = ")));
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
    for (const QString& wanted :
         EnglishRun() ? QStringList{QStringLiteral("Copy"), QStringLiteral("Paste")}
                      : QStringList{QStringLiteral("Copier"), QStringLiteral("Coller")})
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
    for (const QString& wanted :
         EnglishRun() ? QStringList{QStringLiteral("Save"), QStringLiteral("Cancel")}
                      : QStringList{QStringLiteral("Enregistrer"), QStringLiteral("Annuler")})
        QVERIFY2(captions.contains(wanted), qPrintable(captions.join(QLatin1Char('|'))));
}

QTEST_MAIN(WindowLanguageTest)
#include "window_language_test.moc"
