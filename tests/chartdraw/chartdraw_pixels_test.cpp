// SPDX-License-Identifier: GPL-3.0-or-later
// The chart drawing's pixel work on bare images, with no chart: pixels
// blended as the raster engine blends them, coverage fills and stamped
// markers that give the picture QPainter gives of the same shapes, the clip
// kept, and brush patterns laid texel for texel.

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTest>

#include "chartdraw/coverage.h"
#include "chartdraw/marker_sprites.h"
#include "chartdraw/pattern_fill.h"
#include "chartdraw/pixels.h"
#include "chartdraw/polyline_stroke.h"

using namespace velmarine;

namespace {

QImage Canvas(const QSize& size, QRgb background = 0xffffffff) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(qPremultiply(background));
    return image;
}

ImageTarget Target(QImage& image, const QRect& clip, const QTransform& toDevice = {}) {
    return {&image, clip & image.rect(), toDevice};
}

// Pixels whose premultiplied channels differ by more than tolerance, and the
// largest difference of any channel.
struct Difference {
    int pixels = 0;
    int largest = 0;
};

Difference Compare(const QImage& a, const QImage& b, int tolerance) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int diff = std::max(
                {std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                 std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))});
            d.largest = std::max(d.largest, diff);
            if (diff > tolerance) ++d.pixels;
        }
    }
    return d;
}

QByteArray Describe(const Difference& d, int tolerance) {
    return QStringLiteral("%1 pixels differ by more than %2, largest difference %3")
        .arg(d.pixels)
        .arg(tolerance)
        .arg(d.largest)
        .toUtf8();
}

// A random premultiplied pixel of the given alpha range.
quint32 RandomPixel(std::mt19937& random, int minAlpha, int maxAlpha) {
    const int alpha = std::uniform_int_distribution<int>(minAlpha, maxAlpha)(random);
    std::uniform_int_distribution<int> channel(0, alpha);
    return qRgba(channel(random), channel(random), channel(random), alpha);
}

QPolygonF Regular(QPointF centre, double radius, int corners, int step, double turn = 0) {
    QPolygonF polygon;
    for (int i = 0; i < corners; ++i) {
        const double angle = turn + 2 * M_PI * (i * step % corners) / corners;
        polygon << centre + radius * QPointF(std::cos(angle), std::sin(angle));
    }
    return polygon;
}

}  // namespace

Q_DECLARE_METATYPE(Qt::FillRule)
Q_DECLARE_METATYPE(Qt::PenCapStyle)

class ChartdrawPixelsTest : public QObject {
    Q_OBJECT

private slots:
    void blendAsThePainter_data();
    void blendAsThePainter();
    void polygonFillAsThePainter_data();
    void polygonFillAsThePainter();
    void fillUnderLineAsThePainter_data();
    void fillUnderLineAsThePainter();
    void markersAsThePainter_data();
    void markersAsThePainter();
    void patternAsThePainter_data();
    void patternAsThePainter();
    void strokeAsQt_data();
    void strokeAsQt();
};

void ChartdrawPixelsTest::blendAsThePainter_data() {
    QTest::addColumn<int>("minAlpha");
    QTest::addColumn<int>("maxAlpha");

    QTest::newRow("opaque source") << 255 << 255;
    QTest::newRow("transparent source") << 0 << 0;
    QTest::newRow("translucent source") << 1 << 254;
    QTest::newRow("any source") << 0 << 255;
}

// Blend and its four-pixel form give, bit for bit, the pixels that the
// painter gives drawing a premultiplied image over another.
void ChartdrawPixelsTest::blendAsThePainter() {
    QFETCH(int, minAlpha);
    QFETCH(int, maxAlpha);

    std::mt19937 random(20261216);
    constexpr int kWidth = 256;
    for (int round = 0; round < 64; ++round) {
        QImage under(kWidth, 1, QImage::Format_ARGB32_Premultiplied);
        QImage over(kWidth, 1, QImage::Format_ARGB32_Premultiplied);
        auto* u = reinterpret_cast<quint32*>(under.scanLine(0));
        auto* o = reinterpret_cast<quint32*>(over.scanLine(0));
        for (int x = 0; x < kWidth; ++x) {
            u[x] = RandomPixel(random, 0, 255);
            o[x] = RandomPixel(random, minAlpha, maxAlpha);
        }
        std::vector<quint32> one(u, u + kWidth), four(u, u + kWidth);
        for (int x = 0; x < kWidth; ++x) Blend(one[x], o[x]);
        for (int x = 0; x < kWidth; x += 4) Blend4(four.data() + x, o + x);
        {
            QPainter painter(&under);
            painter.drawImage(0, 0, over);
        }
        for (int x = 0; x < kWidth; ++x) {
            const QByteArray where = QByteArray::number(o[x], 16) + " over " +
                                     QByteArray::number(one[x], 16) + " at " +
                                     QByteArray::number(x);
            QVERIFY2(one[x] == u[x], where.constData());
            QVERIFY2(four[x] == u[x], where.constData());
        }
    }
}

void ChartdrawPixelsTest::polygonFillAsThePainter_data() {
    QTest::addColumn<QList<QPolygonF>>("polygons");
    QTest::addColumn<Qt::FillRule>("rule");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QRect>("clip");

    const QRect whole(0, 0, 64, 48);
    const QRgb red = qRgb(255, 0, 0);
    QTest::newRow("triangle") << QList<QPolygonF>{QPolygonF{{3.3, 40.7}, {30.1, 2.2}, {60.6, 45.9}}}
                              << Qt::WindingFill << red << whole;
    // A pentagram: its middle is wound twice, which odd-even leaves empty.
    const QPolygonF star = Regular({32.2, 24.4}, 21.7, 5, 2, 0.3);
    QTest::newRow("star, winding") << QList<QPolygonF>{star} << Qt::WindingFill << red << whole;
    QTest::newRow("star, odd-even") << QList<QPolygonF>{star} << Qt::OddEvenFill << red << whole;
    QTest::newRow("sliver a third of a pixel wide")
        << QList<QPolygonF>{QPolygonF{{5.1, 5.2}, {58.4, 40.3}, {58.4, 40.63}, {5.1, 5.53}}}
        << Qt::WindingFill << red << whole;
    QTest::newRow("two overlapping, translucent")
        << QList<QPolygonF>{Regular({22.5, 22.5}, 15.3, 7, 1), Regular({38.7, 26.1}, 17.8, 6, 1)}
        << Qt::WindingFill << qRgba(0, 0, 255, 140) << whole;
    // The clip cuts through the shape; its part left of the clip still
    // winds the rows it crosses.
    QTest::newRow("cut by the clip") << QList<QPolygonF>{Regular({20.4, 24.6}, 30.2, 9, 2)}
                                     << Qt::WindingFill << red << QRect(17, 9, 35, 27);
    QTest::newRow("off the image")
        << QList<QPolygonF>{Regular({-30.5, 24.6}, 50.2, 5, 1)} << Qt::WindingFill << red << whole;
}

// The fill gives the painter's antialiased fill of the same polygons, within
// a few steps at the edges, and leaves every pixel outside the clip alone.
void ChartdrawPixelsTest::polygonFillAsThePainter() {
    QFETCH(QList<QPolygonF>, polygons);
    QFETCH(Qt::FillRule, rule);
    QFETCH(QRgb, colour);
    QFETCH(QRect, clip);

    QImage expected = Canvas({64, 48}, qRgb(230, 240, 200));
    QImage fast = expected;
    {
        QPainterPath path;
        path.setFillRule(rule);
        for (const QPolygonF& p : polygons) {
            path.addPolygon(p);
            path.closeSubpath();
        }
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(clip);
        painter.fillPath(path, QColor::fromRgba(colour));
    }
    PolygonFill().fill(Target(fast, clip), polygons, rule, colour);
    constexpr int kTolerance = 6;
    const Difference d = Compare(fast, expected, kTolerance);
    QVERIFY2(d.pixels == 0, Describe(d, kTolerance).constData());
}

void ChartdrawPixelsTest::fillUnderLineAsThePainter_data() {
    QTest::addColumn<QVector<QPointF>>("line");
    QTest::addColumn<double>("base");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QRect>("clip");

    const QRect whole(0, 0, 80, 50);
    const QRgb red = qRgb(255, 0, 0);
    QVector<QPointF> wave;
    for (int i = 0; i <= 60; ++i) wave << QPointF(4.3 + i * 1.21, 25 - 18 * std::sin(i * 0.37));
    QTest::newRow("a wave, many points a pixel") << wave << 44.6 << red << whole;
    QTest::newRow("spikes between pixel columns")
        << QVector<QPointF>{{2.5, 40},    {10.25, 40},  {10.75, 3.2}, {11.4, 40}, {30.1, 38.2},
                            {30.1, 12.7}, {52.9, 12.7}, {53.3, 41},   {77.6, 41}}
        << 41.5 << red << whole;
    QTest::newRow("flat, the base inside a row")
        << QVector<QPointF>{{0.4, 20.3}, {79.6, 20.3}} << 30.7 << red << whole;
    QTest::newRow("translucent") << wave << 44.6 << qRgba(0, 128, 0, 100) << whole;
    QTest::newRow("cut by the clip") << wave << 44.6 << red << QRect(20, 11, 41, 25);
}

// The area under a line gives the painter's antialiased fill of the polygon
// that the line closes with the base.
void ChartdrawPixelsTest::fillUnderLineAsThePainter() {
    QFETCH(QVector<QPointF>, line);
    QFETCH(double, base);
    QFETCH(QRgb, colour);
    QFETCH(QRect, clip);

    QImage expected = Canvas({80, 50});
    QImage fast = expected;
    {
        QPolygonF polygon(line);
        polygon << QPointF(line.last().x(), base) << QPointF(line.first().x(), base);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(clip);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(colour));
        painter.drawPolygon(polygon);
    }
    FillUnderLine(Target(fast, clip), line, base, colour);
    constexpr int kTolerance = 6;
    const Difference d = Compare(fast, expected, kTolerance);
    QVERIFY2(d.pixels == 0, Describe(d, kTolerance).constData());
}

void ChartdrawPixelsTest::markersAsThePainter_data() {
    QTest::addColumn<bool>("square");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("antialiased");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QRgb>("background");

    QTest::newRow("circles of 3, as the values chart")
        << false << 3.0 << 1.0 << true << qRgb(255, 0, 0) << qRgb(255, 255, 255);
    QTest::newRow("circles of 7 at ratio 2")
        << false << 7.0 << 2.0 << true << qRgb(0, 255, 0) << qRgb(255, 255, 255);
    QTest::newRow("squares of 7 at ratio 1.5")
        << true << 7.0 << 1.5 << true << qRgb(0, 0, 255) << qRgb(255, 255, 255);
    QTest::newRow("circles of 5, not antialiased")
        << false << 5.0 << 1.0 << false << qRgb(255, 0, 0) << qRgb(255, 255, 255);
    QTest::newRow("translucent circles of 4")
        << false << 4.0 << 1.0 << true << qRgba(200, 0, 100, 90) << qRgb(255, 255, 255);
    // Over a colour other than white.
    QTest::newRow("circles of 3 over grey")
        << false << 3.0 << 1.0 << true << qRgb(255, 0, 0) << qRgb(200, 180, 160);
}

// Markers stamped at scattered sub-pixel places give the picture of filling
// the shape at each place, clipped alike; points that are not finite are
// left out.
void ChartdrawPixelsTest::markersAsThePainter() {
    QFETCH(bool, square);
    QFETCH(double, size);
    QFETCH(double, ratio);
    QFETCH(bool, antialiased);
    QFETCH(QRgb, colour);
    QFETCH(QRgb, background);

    const QSize logical(90, 60);
    const QRect clip = QRect(QPoint(7, 5), (QSizeF(logical) * ratio).toSize() - QSize(15, 12));
    const auto shape = [&](QPainter& painter) {
        const double r = size / 2;
        if (square)
            painter.drawRect(QRectF(-r, -r, size, size));
        else
            painter.drawEllipse(QPointF(0, 0), r, r);
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(-4, logical.width() + 4), y(-4, logical.height() + 4);
    QVector<QPointF> points;
    for (int i = 0; i < 300; ++i) points << QPointF(x(random), y(random));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    points << QPointF(nan, 20) << QPointF(30, std::numeric_limits<double>::infinity())
           << QPointF(1e300, -1e300);

    const QTransform toDevice = QTransform::fromScale(ratio, ratio);
    QImage expected = Canvas((QSizeF(logical) * ratio).toSize(), background);
    QImage fast = expected;
    {
        QPainter painter(&expected);
        painter.setClipRect(clip);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(colour));
        for (const QPointF& p : points) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || std::abs(p.x()) > 1e6) continue;
            painter.setTransform(QTransform(ratio, 0, 0, ratio, ratio * p.x(), ratio * p.y()));
            shape(painter);
        }
    }
    MarkerSprites sprites;
    sprites.stamp(Target(fast, clip, toDevice), points);  // nothing before prepare
    QCOMPARE(fast, Canvas(fast.size(), background));
    sprites.prepare({square ? 1 : 0, size, colour, ratio, ratio, antialiased}, shape);
    sprites.stamp(Target(fast, clip, toDevice), points);

    // Stamped from the nearest 1/64 pixel and blended in another order, an
    // antialiased edge pixel may be a few steps off; without antialiasing,
    // an edge that passes within 1/128 pixel of a pixel's centre may take or
    // leave that pixel, about one marker in fifty. A marker out of place by a
    // pixel, or a size or colour wrong, differs by far more.
    constexpr int kTolerance = 24;
    const Difference d = Compare(fast, expected, kTolerance);
    QVERIFY2(d.pixels <= (antialiased ? 2 : points.size() / 50),
             Describe(d, kTolerance).constData());
}

void ChartdrawPixelsTest::patternAsThePainter_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QPointF>("origin");

    QTest::newRow("ratio 1") << 1.0 << QPointF();
    QTest::newRow("ratio 2, moved origin") << 2.0 << QPointF(3, 5);
    QTest::newRow("ratio 1.5") << 1.5 << QPointF(1, 0);
}

// The pattern image holds, pixel for pixel, what a painter with the same
// brush, transform and brush origin paints at each device pixel; another
// brush gives another pattern, not the one kept.
void ChartdrawPixelsTest::patternAsThePainter() {
    QFETCH(double, ratio);
    QFETCH(QPointF, origin);

    QPixmap tile(8, 8);
    tile.fill(Qt::red);
    {
        QPainter p(&tile);
        p.setPen(QColor(1, 0, 0));
        p.drawLine(0, 0, 7, 0);
        p.setPen(Qt::blue);
        p.drawPoint(3, 4);
    }
    const QTransform toDevice(ratio, 0, 0, ratio, 2 * ratio, 3 * ratio);
    const QRect area(10, 12, 70, 50);
    QImage device = Canvas({100, 80});
    QPainter bars(&device);
    bars.setBrushOrigin(origin);
    BarFill fill;
    for (const QBrush& brush : {QBrush(tile), QBrush(Qt::green, Qt::Dense4Pattern)}) {
        const QImage& pattern = fill.pattern(bars, brush, toDevice, area);
        QVERIFY(pattern.rect().contains(area));
        QImage expected(pattern.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter painter(&expected);
            painter.setWorldTransform(toDevice);
            painter.setBrushOrigin(origin);
            painter.setPen(Qt::NoPen);
            painter.setBrush(brush);
            painter.drawRect(toDevice.inverted().mapRect(QRectF(expected.rect())));
        }
        const QImage got = pattern.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const Difference d = Compare(got.copy(area), expected.copy(area), 0);
        QVERIFY2(d.pixels == 0, Describe(d, 0).constData());
    }
}

void ChartdrawPixelsTest::strokeAsQt_data() {
    QTest::addColumn<QPolygonF>("line");
    QTest::addColumn<double>("width");
    QTest::addColumn<Qt::PenCapStyle>("cap");

    // A curve of many points less than a pixel apart, as the fitted curves
    // of a large mean are drawn.
    QPolygonF curve;
    for (int i = 0; i < 2000; ++i)
        curve << QPointF(10 + i * 0.47, 300 - 250 * std::exp(-std::pow((i - 1000) / 300.0, 2)));
    QPolygonF zigzag;
    for (int i = 0; i < 40; ++i) zigzag << QPointF(5 + i * 3.1, i % 2 ? 40.2 : 4.9);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> step(-6, 6);
    QPolygonF walk{{50, 50}};
    for (int i = 0; i < 500; ++i) walk << walk.last() + QPointF(step(random), step(random));
    const QPolygonF repeats{{1, 1}, {1, 1}, {5, 9}, {5, 9}, {5, 9}, {12, 3}, {12, 3.0000000000001}};

    QTest::newRow("curve, width 3, square caps") << curve << 3.0 << Qt::SquareCap;
    QTest::newRow("curve, width 2, flat caps") << curve << 2.0 << Qt::FlatCap;
    QTest::newRow("zigzag, width 3") << zigzag << 3.0 << Qt::SquareCap;
    QTest::newRow("random walk, width 4.5") << walk << 4.5 << Qt::SquareCap;
    QTest::newRow("repeated points") << repeats << 2.0 << Qt::SquareCap;
    QTest::newRow("one segment, width 0 taken as 1")
        << QPolygonF{{3, 4}, {20, 9}} << 0.0 << Qt::FlatCap;
}

// The outline is the one QPainterPathStroker gives of the polyline, point
// for point: filled, it gives Qt's own stroke.
void ChartdrawPixelsTest::strokeAsQt() {
    QFETCH(QPolygonF, line);
    QFETCH(double, width);
    QFETCH(Qt::PenCapStyle, cap);

    QVERIFY(StrokesLike(cap, Qt::BevelJoin));
    QPainterPath path;
    path.addPolygon(line);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::BevelJoin);
    const QList<QPolygonF> expected = stroker.createStroke(path).toSubpathPolygons();
    QCOMPARE(expected.size(), 1);

    QPolygonF outline;
    QVERIFY(StrokeOutline(line.constData(), line.size(), width, cap, outline));
    QCOMPARE(outline.size(), expected[0].size());
    for (qsizetype i = 0; i < outline.size(); ++i) {
        const QPointF d = outline[i] - expected[0][i];
        QVERIFY2(std::abs(d.x()) < 1e-9 && std::abs(d.y()) < 1e-9, qPrintable(QString::number(i)));
    }
}

QTEST_MAIN(ChartdrawPixelsTest)
#include "chartdraw_pixels_test.moc"
