// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/chart_export.h"

#include <utility>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "present/names.h"
#include "present/texts.h"
#include "window/chart_reader.h"
#include "window/design_look.h"
#include "window/number_format.h"
#include "window/ui_text.h"

namespace velmarine {
namespace {

// Holds a chart's caption provider as a child of the chart, so that it lives
// and dies with it.
class CaptionSource : public QObject {
public:
    CaptionSource(QObject* parent, std::function<QString()> provide)
        : QObject(parent), provide(std::move(provide)) {
        setObjectName(QStringLiteral("ImageCaptionSource"));
    }
    std::function<QString()> provide;
};

CaptionSource* CaptionSourceOf(const QCustomPlot& chart) {
    for (QObject* child : chart.children())
        if (auto* source = dynamic_cast<CaptionSource*>(child)) return source;
    return nullptr;
}

// The caption line under the chart's title for the time of one export. Its
// end removes the line and lays the chart out as before, so that the chart on
// screen and the way its axes map the pointer stay as they were.
class CaptionRow {
public:
    CaptionRow(QCustomPlot& chart, const QString& caption) : chart_(chart) {
        if (caption.isEmpty()) return;
        QCPLayoutGrid* layout = chart.plotLayout();
        int row = 0;
        int flags = Qt::AlignCenter;
        for (int r = 0; layout->columnCount() > 0 && r < layout->rowCount(); ++r)
            if (auto* title = qobject_cast<QCPTextElement*>(layout->element(r, 0))) {
                row = r + 1;
                flags = title->textFlags();
                break;
            }
        layout->insertRow(row);
        line_ = new QCPTextElement(&chart, caption, FontForText(chart.font(), caption));
        line_->setTextFlags(flags);
        line_->setMargins(QMargins(4, 1, 4, 0));
        layout->addElement(row, 0, line_);
    }

    ~CaptionRow() {
        if (!line_) return;
        QCPLayoutGrid* layout = chart_.plotLayout();
        layout->remove(line_);
        layout->simplify();
        for (auto phase : {QCPLayoutElement::upPreparation, QCPLayoutElement::upMargins,
                           QCPLayoutElement::upLayout})
            layout->update(phase);
    }

    CaptionRow(const CaptionRow&) = delete;
    CaptionRow& operator=(const CaptionRow&) = delete;

private:
    QCustomPlot& chart_;
    QCPTextElement* line_ = nullptr;
};

// Draws the chart at its logical size through painter, caption included,
// without the items that only help reading it on screen.
void PaintChart(QCustomPlot& chart, QCPPainter& painter, const QString& caption) {
    QList<QCPAbstractItem*> hidden;
    for (int i = 0; i < chart.itemCount(); ++i)
        if (QCPAbstractItem* item = chart.item(i);
            item->visible() && item->property(kScreenOnly).toBool()) {
            item->setVisible(false);
            hidden.append(item);
        }
    {
        const CaptionRow row(chart, caption);
        chart.toPainter(&painter, chart.width(), chart.height());
    }
    for (QCPAbstractItem* item : hidden) item->setVisible(true);
}

// Vector output: no pixel caches, and pens of at least one unit, since a
// cosmetic hairline vanishes when the picture is scaled.
void PaintVectors(QCustomPlot& chart, QCPPainter& painter, const QString& caption) {
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    painter.setMode(QCPPainter::pmNonCosmetic);
    PaintChart(chart, painter, caption);
}

// Each writer returns an empty text on success, else the reason.
QString WritePng(QCustomPlot& chart, QIODevice& out, const QString& caption) {
    QImageWriter writer(&out, "png");
    if (writer.write(ChartImage(chart, caption))) return QString();
    return writer.errorString();
}

QString WriteSvg(QCustomPlot& chart, QIODevice& out, const QString& caption) {
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    svg.setSize(chart.size());
    svg.setViewBox(QRect(QPoint(0, 0), chart.size()));
    // The screen's resolution, so that text keeps its size beside the chart.
    svg.setResolution(chart.logicalDpiY());
    svg.setTitle(chart.accessibleName());
    QCPPainter painter;
    if (!painter.begin(&svg)) return UiText("le dessin SVG n'a pas pu commencer");
    PaintVectors(chart, painter, caption);
    painter.end();
    return QString();
}

QString WritePdf(QCustomPlot& chart, QIODevice& out, const QString& caption) {
    QPdfWriter pdf(&out);
    pdf.setCreator(QStringLiteral("Velmarine"));
    pdf.setTitle(chart.accessibleName());
    // One page the chart's size, in points, without margins, at the screen's
    // resolution, so that text keeps its size beside the chart.
    pdf.setResolution(chart.logicalDpiY());
    pdf.setPageSize(
        QPageSize(QSizeF(chart.size()), QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QCPPainter painter;
    if (!painter.begin(&pdf)) return UiText("le dessin PDF n'a pas pu commencer");
    painter.setWindow(QRect(QPoint(0, 0), chart.size()));
    PaintVectors(chart, painter, caption);
    painter.end();
    return QString();
}

// Writes bytes whole into the save file and hands them to the system.
// Returns the reason of a failure, or an empty text. A write that stops
// midway, as on a full disk, is a failure: QFileDevice::write returns the
// count written before the system refused the rest, which the save file
// would otherwise commit as the whole; writing the rest then gets the
// system's own reason. Bytes still in the file's buffer reach the system at
// the flush, whose failure commit would not see.
QString WriteAll(QSaveFile& file, const QByteArray& bytes) {
    const char* next = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 written = file.write(next, left);
        if (written <= 0)
            return file.error() != QFileDevice::NoError
                       ? file.errorString()
                       : UiText("l'écriture s'est arrêtée avant la fin");
        next += written;
        left -= written;
    }
    if (!file.flush()) return file.errorString();
    return QString();
}

QString Failure(const QString& path, const QString& reason) {
    return QString::fromStdString(present::Filled(
        present::Translated("L'image n'a pas pu être enregistrée dans « {path} » : {reason}."),
        {{"path", QDir::toNativeSeparators(path).toStdString()},
         {"reason", reason.toStdString()}}));
}

}  // namespace

void SetImageCaption(QCustomPlot& chart, std::function<QString()> caption) {
    delete CaptionSourceOf(chart);
    if (caption) new CaptionSource(&chart, std::move(caption));
}

QString ImageCaptionOf(const QCustomPlot& chart) {
    const CaptionSource* source = CaptionSourceOf(chart);
    return source && source->provide ? source->provide() : QString();
}

QString ImageCaption(std::int32_t lambda, std::int32_t n, std::uint32_t seed) {
    return QString::fromStdString(present::ImageCaption(lambda, n, seed));
}

QString ValuesDataText(const RunData& run) {
    return QString::fromStdString(present::ValuesDataText(run));
}

QString TallyDataText(const RunData& run, const QLocale& locale, QCustomPlot* chart) {
    // The binomial's counts, when the chart shows them.
    present::Points binomial;
    const QString name = QString::fromStdString(present::ObjectName(present::Series::Binomial));
    for (int i = 0; chart && i < chart->plottableCount(); ++i)
        if (const auto* graph = qobject_cast<const QCPGraph*>(chart->plottable(i));
            graph && graph->objectName() == name)
            for (const QCPGraphData& d : *graph->data()) binomial.push_back({d.key, d.value});
    return QString::fromStdString(
        present::TallyDataText(run, NumberStyleOf(locale), binomial.empty() ? nullptr : &binomial));
}

QImage ChartImage(QCustomPlot& chart, const QString& caption) {
    const qreal ratio = chart.devicePixelRatioF();
    QImage image(chart.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QCPPainter painter(&image);
    PaintChart(chart, painter, caption);
    painter.end();
    return image;
}

std::optional<QString> SaveChartImage(QCustomPlot& chart, const QString& path,
                                      ChartImageFormat format, const QString& caption) {
    // A save file replaces its target by renaming a new file over it: a
    // device or a pipe would become a plain file, so only regular files are
    // replaced.
    const QFileInfo target(path);
    if (target.isDir()) return Failure(path, UiText("c'est un dossier"));
    if (target.exists() && !target.isFile())
        return Failure(path, UiText("ce n'est pas un fichier ordinaire"));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString reason;
    switch (format) {
        case ChartImageFormat::Png:
            reason = WritePng(chart, buffer, caption);
            break;
        case ChartImageFormat::Svg:
            reason = WriteSvg(chart, buffer, caption);
            break;
        case ChartImageFormat::Pdf:
            reason = WritePdf(chart, buffer, caption);
            break;
    }
    buffer.close();
    if (!reason.isEmpty()) return Failure(path, reason);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Failure(path, file.errorString());
    // Unless committed, the save file removes what it wrote.
    reason = WriteAll(file, bytes);
    if (!reason.isEmpty()) return Failure(path, reason);
    if (!file.commit()) return Failure(path, file.errorString());
    return std::nullopt;
}

}  // namespace velmarine
