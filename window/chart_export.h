// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a chart exports: its picture, as an image or into a PNG, SVG or PDF
// file, with a caption line saying which run it shows, and its plotted
// numbers as tab-separated text. The context menu that offers them is
// window/chart_menu.h.

#include <cstdint>
#include <functional>
#include <optional>

#include <QImage>
#include <QLocale>
#include <QString>
#include <qcustomplot.h>

#include "core/run_data.h"

namespace velmarine {

// Which chart is exported: it picks the numbers copied and the file name
// offered.
enum class ChartKind { Values, Tally };

enum class ChartImageFormat { Png, Svg, Pdf };

// Sets the text of the line that copied and saved pictures carry under the
// chart's title, asked for at each export. No line when the text is empty or
// no provider is set; an empty function removes the provider.
void SetImageCaption(QCustomPlot& chart, std::function<QString()> caption);
// The caption line's text as the provider gives it now; empty without one.
QString ImageCaptionOf(const QCustomPlot& chart);

// The caption text, for instance "λ = 49 ; N = 1000 ; graine 123456789".
QString ImageCaption(std::int32_t lambda, std::int32_t n, std::uint32_t seed);

// The values chart's numbers: header "tirage\tvaleur", then "i\tSampleList[i]"
// for i = 1..N, one row a line; whole numbers, the same in every locale. Only
// the header when N < 1.
QString ValuesDataText(const RunData& run);

// The tally chart's numbers: header "valeur\ttirages\tPoisson\tGauss", then k,
// its tally and the stored Poisson and normal counts for k over the plot
// window, reals as the result boxes write them in the locale. Only the header
// when the window is empty. With chart, a last column "Binomiale" holds the
// binomial's counts while chart shows them (Series8).
QString TallyDataText(const RunData& run, const QLocale& locale = QLocale(),
                      QCustomPlot* chart = nullptr);

// The chart as it shows now, at its device-pixel size (logical size times the
// device pixel ratio, which the image carries), with the caption line under
// the title when caption is not empty. The chart on screen does not change.
QImage ChartImage(QCustomPlot& chart, const QString& caption);

// Writes the chart with its caption line to path: PNG at the device-pixel
// size, SVG and PDF as vectors. The file is written beside the target and
// renamed into place only when complete, so a failure leaves no partial file
// and an existing file intact. A target that exists and is not a regular
// file (a folder, a device) is refused. Returns the message naming the file
// and the reason on failure, nothing on success.
std::optional<QString> SaveChartImage(QCustomPlot& chart, const QString& path,
                                      ChartImageFormat format, const QString& caption);

}  // namespace velmarine
