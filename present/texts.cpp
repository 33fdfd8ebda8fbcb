// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/texts.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/poisson_fit.h"
#include "present/binomial.h"
#include "present/catalogue.h"
#include "present/data_input.h"
#include "present/plot_window.h"

namespace velmarine::present {
namespace {

// Four significant digits are easy to read aloud; the result boxes keep 15.
constexpr int kTipDigits = 4;

// The mean of a run's announcement: enough digits to tell runs apart, few
// enough to hear.
constexpr int kAnnouncedMeanDigits = 6;

// The whole number nearest to key, when it lies in low..high. The test is made
// on the real number, so that a pointer far out on a zoomed-out axis never
// overflows an integer.
std::optional<std::int32_t> NearestIn(double key, std::int32_t low, std::int32_t high) {
    // A NaN or infinite key gives nothing.
    if (!std::isfinite(key)) return std::nullopt;
    // Halves round up: 2.5 gives 3, −0.5 gives 0, 312.4 gives 312.
    const double nearest = std::floor(key + 0.5);
    if (nearest < low || nearest > high) return std::nullopt;
    return static_cast<std::int32_t>(nearest);
}

// The caption of a run's pictures as the first line of its copied data, so
// that pasted figures say which run they come from; none before any run.
std::string CaptionLine(const RunSummary& run) {
    // N > 0 marks a run. The caption ends in a newline so the header starts the next line. Before
    // any run the text starts at the header itself.
    return run.N > 0 ? CaptionOf(run) + "\n" : std::string();
}

}  // namespace

// RunSeconds and PlotSeconds are never assigned here, so they stay as PerBox leaves them. The
// mean, deviations and in-window share go through FormatShown, min and max through FormatReal, and
// the generator and window bounds and count as integers.
PerBox<std::string> FigureTexts(const RunFigures& f, const NumberStyle& style) {
    PerBox<std::string> t;
    t[Box::Mean] = FormatShown(f.Shown.Mean, style);
    t[Box::Std] = FormatShown(f.Shown.Std, style);
    t[Box::TheoStd] = FormatShown(f.Shown.TheoStd, style);
    t[Box::Min] = FormatReal(f.Min, style);
    t[Box::Max] = FormatReal(f.Max, style);
    t[Box::Width] = FormatWidth(f.WidthSpan, f.WidthScale, style);
    t[Box::GeneratorLow] = FormatInteger(f.GenLowShown);
    t[Box::GeneratorHigh] = FormatInteger(f.GenHighShown);
    t[Box::InWindowCount] = FormatInteger(f.InWindow);
    t[Box::WindowHigh] = FormatInteger(f.WindowHigh);
    t[Box::WindowLow] = FormatInteger(f.WindowLow);
    t[Box::InWindowShare] = FormatShown(f.Shown.InWindowShare, style);
    return t;
}

std::string SeedText(std::uint32_t seed) { return FormatInteger(seed); }

// SampleList is indexed by rank from 1, so rank 1 is the first draw. A key of 0.4 rounds to 0 and
// gives no tip.
std::string ValueTip(const RunData& run, double key) {
    const auto i = NearestIn(key, 1, LastRankOf(run.Summary));
    if (!i) return {};
    return Filled(Translated("tirage {rank}\nvaleur {value}"),
                  {{"rank", FormatInteger(*i)}, {"value", FormatInteger(run.SampleList[*i])}});
}

// With no plot window there is no tip. Histogram and both curves are indexed by the value k
// itself, not by its offset in the window.
std::string TallyTip(const RunData& run, double key, const NumberStyle& style) {
    const std::optional<ValueSpan> window = PlotWindowOf(run.Summary);
    const auto k = window ? NearestIn(key, window->low, window->high) : std::nullopt;
    if (!k) return {};
    return Filled(
        Translated("valeur {value}\ntirages : {tally}\nPoisson : {poisson}\nGauss : {gauss}"),
        {{"value", FormatInteger(*k)},
         {"tally", FormatInteger(run.Histogram[*k])},
         {"poisson", FormatSignificant(run.PoissonCurve[*k], kTipDigits, style)},
         {"gauss", FormatSignificant(run.GaussCurve[*k], kTipDigits, style)}});
}

// Same lookup as ValueTip, with rank and value joined on one line.
std::string ValueReadout(const RunData& run, double key) {
    const auto i = NearestIn(key, 1, LastRankOf(run.Summary));
    if (!i) return {};
    return Filled(Translated("tirage {rank} : valeur {value}"),
                  {{"rank", FormatInteger(*i)}, {"value", FormatInteger(run.SampleList[*i])}});
}

std::string TallyReadout(const RunData& run, double key, const NumberStyle& style) {
    const std::optional<ValueSpan> window = PlotWindowOf(run.Summary);
    const auto k = window ? NearestIn(key, window->low, window->high) : std::nullopt;
    if (!k) return {};
    // The tally goes to TranslatedCount with the singular and plural texts, which chooses between
    // them.
    const std::int32_t tally = run.Histogram[*k];
    return Filled(
        TranslatedCount("valeur {value} : {tally} tirage ; Poisson {poisson} ; Gauss {gauss}",
                        "valeur {value} : {tally} tirages ; Poisson {poisson} ; Gauss {gauss}",
                        tally),
        {{"value", FormatInteger(*k)},
         {"tally", FormatInteger(tally)},
         {"poisson", FormatSignificant(run.PoissonCurve[*k], kTipDigits, style)},
         {"gauss", FormatSignificant(run.GaussCurve[*k], kTipDigits, style)}});
}

// A null run gives the fixed empty-chart text. Otherwise the caption comes from CaptionOf, so
// loaded data is named as data.
std::string ValuesChartDescription(const RunSummary* plotted) {
    if (!plotted) return Translated("Valeurs tirées, dans l'ordre du tirage ; aucun tirage tracé");
    return Filled(Translated("Valeurs tirées, dans l'ordre du tirage ; {caption}"),
                  {{"caption", CaptionOf(*plotted)}});
}

std::string TallyChartDescription(const RunSummary* plotted, std::string_view fitLine) {
    if (!plotted)
        return Translated(
            "Effectif de chaque valeur, avec les effectifs de Poisson et de Gauss ; aucun tirage "
            "tracé");
    return Filled(
        Translated("Effectif de chaque valeur, avec les effectifs de Poisson et de Gauss ; "
                   "{caption} ; {fit}"),
        {{"caption", CaptionOf(*plotted)}, {"fit", fitLine}});
}

// Both branches fit the Poisson law to the same histogram, N and mean. Only the lead differs:
// loaded data gives its caption and estimate line instead of the mean.
std::string RunEndAnnouncement(const RunData& run, const NumberStyle& style) {
    const RunSummary& s = run.Summary;
    // Loaded data was not drawn: its name, N and estimate instead. Data
    // without a name is said once to be loaded, not named so again.
    if (IsLoaded(s))
        return Filled(
            Translated("Données chargées : {caption} ; {estimate} ; {fit}"),
            {{"caption", s.Name.empty() ? Filled(Translated("N = {n}"), {{"n", FormatInteger(s.N)}})
                                        : DataCaption(s)},
             {"estimate", EstimateLine(run, style)},
             {"fit", FitLine(FitPoisson(run.Histogram, s.N, s.Mean), style)}});
    return Filled(Translated("Tirage terminé : N = {n} ; moyenne {mean} ; {fit}"),
                  {{"n", FormatInteger(s.N)},
                   {"mean", FormatSignificant(s.Mean, kAnnouncedMeanDigits, style)},
                   {"fit", FitLine(FitPoisson(run.Histogram, s.N, s.Mean), style)}});
}

std::string LiveCountText(std::int32_t shown, std::int32_t total) {
    return Filled(Translated("{shown} / {total}"),
                  {{"shown", FormatInteger(shown)}, {"total", FormatInteger(total)}});
}

// When the last rank is below 1 the loop adds no rows, leaving only the caption line, if any, and
// the header.
std::string ValuesDataText(const RunData& run) {
    std::string text = CaptionLine(run.Summary) + Translated("tirage\tvaleur\n");
    const std::int32_t last = LastRankOf(run.Summary);
    for (std::int32_t i = 1; i <= last; ++i) {
        text += FormatInteger(i);
        text += '\t';
        text += FormatInteger(run.SampleList[i]);
        text += '\n';
    }
    return text;
}

std::string TallyDataText(const RunData& run, const NumberStyle& style, const Points* binomial) {
    // The binomial's column goes at the end of the header's line.
    std::string_view header = Translated("valeur\ttirages\tPoisson\tGauss\n");
    std::string text = CaptionLine(run.Summary);
    if (binomial) {
        // remove_suffix drops the header's last character, its newline, so the binomial column
        // joins the same line. This relies on the translated header ending in '\n'.
        header.remove_suffix(1);
        text.append(header).append("\t").append(Translated("Binomiale")).append("\n");
    } else {
        text.append(header);
    }
    const std::optional<ValueSpan> window = PlotWindowOf(run.Summary);
    // The condition tests window on every pass, so with no plot window no rows are written and the
    // start value 1 is never used.
    for (std::int32_t k = window ? window->low : 1; window && k <= window->high; ++k) {
        text += FormatInteger(k);
        text += '\t';
        text += FormatInteger(run.Histogram[k]);
        text += '\t';
        text += FormatReal(run.PoissonCurve[k], style);
        text += '\t';
        text += FormatReal(run.GaussCurve[k], style);
        // The binomial's points line up with the window from its low end, index 0 being
        // window->low. Rows past its last point get no fifth field.
        const std::size_t at = static_cast<std::size_t>(k - window->low);
        if (binomial && at < binomial->size()) {
            text += '\t';
            text += BinomialCountText((*binomial)[at].y, style);
        }
        text += '\n';
    }
    return text;
}

// Loaded data is captioned by DataCaption, and a run by its λ, N and seed.
std::string CaptionOf(const RunSummary& s) {
    return IsLoaded(s) ? DataCaption(s) : ImageCaption(s.Lambda, s.N, s.Seed);
}

std::string ImageCaption(std::int32_t lambda, std::int32_t n, std::uint32_t seed) {
    return Filled(Translated("λ = {lambda} ; N = {n} ; graine {seed}"),
                  {{"lambda", FormatInteger(lambda)},
                   {"n", FormatInteger(n)},
                   {"seed", FormatInteger(seed)}});
}

}  // namespace velmarine::present
