// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/urn_window.h"

#include <algorithm>

#include <QStringList>
#include <QVBoxLayout>

#include "window/charts.h"
#include "window/ui_text.h"

namespace velmarine {
namespace {

// Converts a presentation colour to an opaque QColor.
QColor ColourOf(present::Colour c) { return QColor(c.red, c.green, c.blue); }

}  // namespace

// The designed size is given at view scale 1; ViewPanel scales it.
UrnWindow::UrnWindow(QWidget* parent)
    : ViewPanel(present::views::ViewId::Urn, parent, QSize(640, 560)) {
    QVBoxLayout* layout = content();

    // The chart's description repeats the caption: the keyboard starts at the chart.
    caption_ = ViewTextLabel(this, "UrnCaption");
    caption_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    caption_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(caption_);

    chart_ = new QCustomPlot(this);
    chart_->setObjectName(QStringLiteral("UrnChart"));
    chart_->setAccessibleName(UiText(present::kUrnChartTitle));
    chart_->setFocusPolicy(Qt::StrongFocus);
    chart_->setBackground(Qt::white);
    // Keeps the chart readable when the window is made small.
    chart_->setMinimumHeight(240);
    // Row 0 is inserted above the axis rect so the title sits over the plot.
    chart_->plotLayout()->insertRow(0);
    auto* title = new QCPTextElement(chart_, UiText(present::kUrnChartTitle), font());
    chart_->plotLayout()->addElement(0, 0, title);
    chart_->xAxis->setLabel(UiText(present::kUrnValueAxis));
    chart_->yAxis->setLabel(UiText(present::kUrnSlotsAxis));
    // Values and slots are counts: their ticks fall on whole numbers only.
    for (QCPAxis* axis : {chart_->xAxis, chart_->yAxis}) UseWholeNumberTicks(*axis);
    slots_ = new QCPBars(chart_->xAxis, chart_->yAxis);
    slots_->setObjectName(QStringLiteral("UrnSlots"));
    slots_->setName(UiText(present::kUrnSlotsName));
    // A width of 0.8 on whole-number values leaves a gap between neighbouring bars.
    slots_->setWidth(0.8);
    slots_->setPen(QPen(ColourOf(present::kUrnSlotsColour)));
    QColor fill = ColourOf(present::kUrnSlotsColour);
    fill.setAlpha(110);
    slots_->setBrush(fill);
    // The shares graph is added after the bars, so its line and markers draw over them.
    shares_ = new QCPGraph(chart_->xAxis, chart_->yAxis);
    shares_->setObjectName(QStringLiteral("UrnShares"));
    shares_->setName(UiText(present::kUrnShareName));
    shares_->setPen(QPen(ColourOf(present::kUrnShareColour), 1));
    shares_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 4));
    chart_->legend->setVisible(true);
    // The legend sits in the axis rect's top-right corner, over the plot.
    chart_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    // Dragging and wheel zoom act on the x axis alone; the y range stays as setUrn set it.
    chart_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    chart_->axisRect()->setRangeDrag(Qt::Horizontal);
    chart_->axisRect()->setRangeZoom(Qt::Horizontal);
    layout->addWidget(chart_, 1);

    figures_ = ViewTextLabel(this, "UrnFigures");
    layout->addWidget(figures_);
    why_ = ViewTextLabel(this, "UrnWhy");
    layout->addWidget(why_);

    // The chain runs chart, figures, why, close; the caption, taking no focus, is left out.
    setTabOrder(chart_, figures_);
    setTabOrder(figures_, why_);
    setTabOrder(why_, closeButton());
    SetChartFont(*chart_, font());
}

void UrnWindow::changeEvent(QEvent* event) {
    // The chart's texts take the window's font, which follows the view scale.
    if (event->type() == QEvent::FontChange) SetChartFont(*chart_, font());
    // The base class handles the event after the chart's texts are updated.
    ViewPanel::changeEvent(event);
}

void UrnWindow::setUrn(const present::UrnView& urn) {
    caption_->setText(QString::fromStdString(urn.caption));
    // An empty caption is hidden and takes no room.
    caption_->setVisible(!urn.caption.empty());
    QStringList lines;
    for (const std::string& line : urn.figures) lines << QString::fromStdString(line);
    figures_->setText(lines.join(QLatin1Char('\n')));
    // The accessible name follows the text so a screen reader reads the figures.
    figures_->setAccessibleName(figures_->text());
    why_->setText(QString::fromStdString(urn.why));
    why_->setAccessibleName(why_->text());
    chart_->setAccessibleDescription(QString::fromStdString(urn.description));

    QVector<double> keys, counts, shares;
    // Starting at 1 keeps the y range at least 0 to 1.05, even for an empty urn or one of zeros.
    double top = 1;
    for (const present::UrnBar& bar : urn.bars) {
        keys << bar.value;
        counts << bar.slotCount;
        shares << static_cast<double>(bar.share);
        // The top covers both the slots and the shares. Example: a slot count of 40 and a share of
        // 37.5 give top 40, so the y axis runs to 42.
        top = std::max({top, double(bar.slotCount), static_cast<double>(bar.share)});
    }
    // Data are passed as already sorted, so urn.bars is expected in ascending value order.
    slots_->setData(keys, counts, true);
    shares_->setData(keys, shares, true);
    // Outlined bars and markers while they stay apart; a wide urn's bars are
    // their fill alone, under the shares' line.
    const bool few = urn.bars.size() <= 120;
    slots_->setPen(few ? QPen(ColourOf(present::kUrnSlotsColour)) : QPen(Qt::NoPen));
    shares_->setScatterStyle(
        QCPScatterStyle(few ? QCPScatterStyle::ssCircle : QCPScatterStyle::ssNone, 4));
    // An empty urn still gets a non-empty x range.
    if (urn.bars.empty())
        chart_->xAxis->setRange(0, 1);
    else
        chart_->xAxis->setRange(urn.first - 0.5, urn.last + 0.5);
    chart_->yAxis->setRange(0, top * 1.05);
    // An immediate replot, unlike the queued ones of the small charts.
    chart_->replot();
}

}  // namespace velmarine
