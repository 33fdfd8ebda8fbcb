// SPDX-License-Identifier: GPL-3.0-or-later
// Every label's text ends before the control to its right, whatever sans
// font the desktop resolves the form's font to: the narrow ones the form was
// laid out for, or a wider one where those are missing (this program runs
// once more with them hidden from fontconfig).

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "window/main_window.h"
#include "window_test_support.h"

using namespace velmarine;
using namespace velmarine::testing;

namespace {

// The columns, in the label's own coordinates, that its drawn text covers:
// [first, end). Drawn on white, a pixel is ink when it is clearly dark.
struct Ink {
    qreal first = 0;
    qreal end = 0;
};

Ink InkOf(QLabel* label) {
    const qreal ratio = label->devicePixelRatioF();
    QImage image(label->size() * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last < 0 ? Ink{} : Ink{first / ratio, (last + 1) / ratio};
}

// The nearest sibling to the right whose box crosses the label's line of
// text, from the top of its small letters to its baseline: the control that
// would hide its last letters. Null when there is none.
const QWidget* NextControl(const QLabel* label) {
    const QFontMetrics metrics(label->font());
    const int textTop = label->y() + (label->height() - metrics.height()) / 2;
    const int lineTop = textTop + metrics.ascent() - metrics.xHeight();
    const int lineBottom = textTop + metrics.ascent();
    const QWidget* next = nullptr;
    for (const QWidget* w :
         label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = w->geometry();
        if (w == label || g.left() <= label->x() || g.top() >= lineBottom || g.bottom() < lineTop)
            continue;
        if (!next || g.left() < next->x()) next = w;
    }
    return next;
}

}  // namespace

class WindowLabelsTest : public WindowTest {
    Q_OBJECT

public:
    WindowLabelsTest() : WindowTest(Opens::NoWindow) {}

private slots:
    void labelsEndBeforeTheNextControl_data();
    void labelsEndBeforeTheNextControl();

private:
    void setUpSuite() override;
};

void WindowLabelsTest::setUpSuite() {
    TForm1 form;
    const QString family = QFontInfo(form.font()).family();
    qInfo("form font: %s, %d px", qPrintable(family), QFontInfo(form.font()).pixelSize());
    // The run with the narrow fonts hidden must really be without them.
    if (qEnvironmentVariableIsSet("VELMARINE_ARIAL_METRICS_HIDDEN"))
        for (const char* hidden :
             {"Liberation Sans", "Arial", "Arimo", "Microsoft Sans Serif", "MS Sans Serif"})
            QVERIFY2(!family.startsWith(QLatin1String(hidden)), qPrintable(family));
}

void WindowLabelsTest::labelsEndBeforeTheNextControl_data() {
    QTest::addColumn<int>("lambda");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("live");  // the run animated, paused after its first values
    QTest::newRow("at start") << 0 << 0 << false;
    QTest::newRow("after a run") << 49 << 1000 << false;
    QTest::newRow("after the largest run") << 50000 << 60000 << false;
    QTest::newRow("during a live run") << 50000 << 60000 << true;
}

void WindowLabelsTest::labelsEndBeforeTheNextControl() {
    QFETCH(int, lambda);
    QFETCH(int, n);
    QFETCH(bool, live);

    QPointer<TForm1> form = new TForm1;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    if (n > 0) {
        Child<QSpinBox>(form, QStringLiteral("SpinEdit2"))->setValue(lambda);
        Child<QSpinBox>(form, QStringLiteral("SpinEdit1"))->setValue(n);
        if (live) Child<QComboBox>(form, QStringLiteral("AnimationSpeed"))->setCurrentIndex(2);
        Child<QPushButton>(form, QStringLiteral("Button1Depart"))->click();
    }
    if (live) {
        QVERIFY(QTest::qWaitFor([&form] { return PointsOf(Series(form, 1)).size() >= 10; }, 5000));
        Child<QPushButton>(form, QStringLiteral("ButtonPause"))->click();
        QVERIFY(Child<QLabel>(form, QStringLiteral("LiveCount"))->isVisible());
    }
    QCOMPARE(form->size(), TForm1::kDesignSize);

    const QList<QLabel*> labels = form->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    QVERIFY(labels.size() >= 16);
    QStringList faults;
    for (QLabel* label : labels) {
        // A hidden label (the live run's count between runs) shows nothing.
        if (!label->isVisibleTo(form)) continue;
        const Ink ink = InkOf(label);
        const QString name = label->objectName();
        if (ink.end <= ink.first) {
            faults << QStringLiteral("%1 draws nothing").arg(name);
            continue;
        }
        // Condensed, if at all, only slightly: still the font's letters. The
        // ink of the text drawn plainly, not its advance, which counts the
        // side bearings too; a faint antialiased column at either end may
        // not count as ink, hence the two pixels.
        const qreal natural = QFontMetricsF(label->font()).tightBoundingRect(label->text()).width();
        if (ink.end - ink.first < 0.85 * natural - 2)
            faults << QStringLiteral("%1 drawn %2 px wide for %3 px of text")
                          .arg(name)
                          .arg(ink.end - ink.first)
                          .arg(natural);
        const QWidget* next = NextControl(label);
        if (next && label->x() + ink.end > next->x())
            faults << QStringLiteral("%1 ends at %2, under %3 at %4")
                          .arg(name)
                          .arg(label->x() + ink.end)
                          .arg(next->objectName())
                          .arg(next->x());
    }
    delete form;
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

QTEST_MAIN(WindowLabelsTest)
#include "window_labels_test.moc"
