// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's paint buffer, an image that the fast paths write into, and the
// switch between fast and plain drawing.
#include "chartdraw/fast_plottables.h"

namespace velmarine {
namespace {

// A paint buffer that is an image, which the fast paths can write into. With
// a background colour it is cleared to that colour instead of transparent,
// and it is then the whole picture, to be copied rather than blended.
class ImagePaintBuffer : public QCPAbstractPaintBuffer {
public:
    ImagePaintBuffer(const QSize& size, double ratio) : QCPAbstractPaintBuffer(size, ratio) {
        reallocateBuffer();
    }

    void setBackground(const QColor& colour) { background_ = colour; }
    bool opaque() const { return background_.isValid(); }

    QCPPainter* startPainting() override { return new QCPPainter(&image_); }
    void draw(QCPPainter* painter) const override {
        if (painter && painter->isActive()) painter->drawImage(0, 0, image_);
    }
    void clear(const QColor& colour) override {
        image_.fill(colour.alpha() == 0 && opaque() ? background_ : colour);
    }

protected:
    void reallocateBuffer() override {
        setInvalidated();
        if (qFuzzyCompare(1.0, mDevicePixelRatio)) {
            image_ = QImage(mSize, QImage::Format_ARGB32_Premultiplied);
        } else {
            image_ = QImage(mSize * mDevicePixelRatio, QImage::Format_ARGB32_Premultiplied);
            image_.setDevicePixelRatio(mDevicePixelRatio);
        }
    }

private:
    QImage image_;
    QColor background_;
};

}  // namespace

FastPlot::FastPlot(QWidget* parent) : QCustomPlot(parent) {
    // Nothing is drawn on the overlay layer, which QCustomPlot keeps in a
    // buffer of its own: one full-size buffer less to clear and to copy.
    if (QCPLayer* overlay = layer(QStringLiteral("overlay"))) overlay->setMode(QCPLayer::lmLogical);
}

void FastPlot::setImageBuffers(bool on) {
    if (on == imageBuffers_) return;
    imageBuffers_ = on;
    if (QCPLayer* overlay = layer(QStringLiteral("overlay")))
        overlay->setMode(on ? QCPLayer::lmLogical : QCPLayer::lmBuffered);
    mPaintBuffers.clear();  // made again at the next replot
}

void FastPlot::updateLayout() {
    // Called by every replot just before it sets up its buffers, which keeps
    // the buffers it finds and makes the missing ones.
    if (imageBuffers_) {
        if (mPaintBuffers.isEmpty() || !dynamic_cast<ImagePaintBuffer*>(mPaintBuffers[0].data())) {
            mPaintBuffers.clear();
            mPaintBuffers.append(QSharedPointer<QCPAbstractPaintBuffer>(
                new ImagePaintBuffer(viewport().size(), mBufferDevicePixelRatio)));
        }
        // An opaque background colour goes into the first buffer itself.
        const bool solid = mBackgroundBrush.style() == Qt::SolidPattern &&
                           mBackgroundBrush.color().alpha() == 255 && mBackgroundPixmap.isNull();
        static_cast<ImagePaintBuffer*>(mPaintBuffers[0].data())
            ->setBackground(solid ? mBackgroundBrush.color() : QColor());
    }
    QCustomPlot::updateLayout();
}

void FastPlot::paintEvent(QPaintEvent* event) {
    auto* first = mPaintBuffers.isEmpty()
                      ? nullptr
                      : dynamic_cast<const ImagePaintBuffer*>(mPaintBuffers[0].data());
    if (!first || !first->opaque() || mViewport != rect()) {
        QCustomPlot::paintEvent(event);
        return;
    }
    // The first buffer holds the background and everything on it: copied,
    // where QCustomPlot fills the background and blends the buffer over it.
    QCPPainter painter(this);
    if (!painter.isActive()) return;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    first->draw(&painter);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (qsizetype i = 1; i < mPaintBuffers.size(); ++i) mPaintBuffers[i]->draw(&painter);
}

void SetFastDrawing(QCustomPlot& chart, bool on) {
    if (auto* plot = dynamic_cast<FastPlot*>(&chart)) plot->setImageBuffers(on);
    for (int i = 0; i < chart.plottableCount(); ++i) {
        QCPAbstractPlottable* p = chart.plottable(i);
        if (auto* graph = dynamic_cast<FastGraph*>(p)) graph->setFastDrawing(on);
        if (auto* bars = dynamic_cast<FastBars*>(p)) bars->setFastDrawing(on);
    }
}

}  // namespace velmarine
