// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/class_view.h"

#include <algorithm>
#include <boost/math/distributions/poisson.hpp>
#include <cmath>
#include <numbers>

#include "core/boost_math_policy.h"
#include "core/exact_figures.h"
#include "core/poisson_fit.h"
#include "present/json.h"
#include "present/texts.h"

namespace velmarine::present {
namespace {

// Digits of the intervals' ends, as the estimate line of loaded data.
constexpr int kIntervalDigits = 4;
// The means' chart: about this many bins over λ ± 4·√(λ/N).
constexpr int kMeanBins = 30;
// The normal curve is drawn through kCurvePoints + 1 evenly spaced points, since the loop below
// runs i from 0 to kCurvePoints inclusive.
constexpr int kCurvePoints = 100;
// Blue marks intervals that hold λ and also colours the means chart's dots; red marks intervals
// that miss it.
constexpr Colour kHoldsColour{0, 0, 255};
constexpr Colour kMissesColour{255, 0, 0};

std::string Significant(Extended x, const NumberStyle& style, int digits = kIntervalDigits) {
    return FormatSignificant(x, digits, style);
}

// An interval's ends with digits enough to tell them apart: three beyond
// the first of their difference, and at least kIntervalDigits.
int EndDigits(const MeanInterval& m) {
    // Worked example: ends 4,0498 and 4,0512 give ceil(log10 4.0512) = 1 and floor(log10 0.0014) =
    // −3, so 1 + 3 + 3 = 7 digits. Ends 3,2 and 5,1 give 1 − 0 + 3 = 4.
    const double high = std::max(1.0, std::fabs(static_cast<double>(m.High)));
    const double width = static_cast<double>(m.High - m.Low);
    // A zero, negative, NaN or infinite width has no first digit to find, so it falls back to
    // kIntervalDigits; the negated test also catches NaN.
    if (!(width > 0) || !std::isfinite(width)) return kIntervalDigits;
    const int digits = static_cast<int>(std::ceil(std::log10(high))) -
                       static_cast<int>(std::floor(std::log10(width))) + 3;
    // The count stays between kIntervalDigits and 15.
    return std::clamp(digits, kIntervalDigits, 15);
}

// A probability with four decimals, trailing zeros kept: "0,9500".
std::string FourDecimals(Extended p, const NumberStyle& style) {
    // The value is rounded to whole ten-thousandths and then split. For example 0.95 gives 9500
    // and "0,9500", 0.0561 gives 561, padded to "0561", and 1 gives 10000 and "1,0000".
    const auto tenThousandths =
        static_cast<std::int64_t>(std::llround(static_cast<double>(p) * 1e4));
    std::string digits = std::to_string(tenThousandths % 10000);
    digits.insert(0, 4 - digits.size(), '0');
    return std::to_string(tenThousandths / 10000) + style.decimal + digits;
}

// The mean is built from the whole numbers total and n by DecimalQuotient rather than by floating
// division. A negative total is read as 0 and n as at least 1, so there is never a division by
// zero.
std::string MeanText(std::int64_t total, std::int32_t n, const NumberStyle& style) {
    return FormatShown(DecimalQuotient(static_cast<std::uint64_t>(std::max<std::int64_t>(total, 0)),
                                       static_cast<std::uint64_t>(std::max(n, 1))),
                       style);
}

// The means as dots stacked in bins of whole totals, over the exact law of
// the mean (a Poisson count of mean Nλ, divided by N) in the same bins and
// the normal N(λ, λ/N) scaled to them.
SmallChart MeansChart(const ClassView& view, const NumberStyle& style) {
    SmallChart chart;
    chart.name = kClassMeansChart;
    chart.title = Translated("Moyennes des élèves");
    chart.xAxis = Translated("moyenne");
    chart.yAxis = Translated("élèves");
    chart.wholeX = false;
    chart.description = chart.title + " ; " + view.meansLine;
    // Without rows the chart keeps only its names and titles: no bins, series or axis ends.
    if (view.rows.empty()) return chart;
    // Here mean and sd belong to a pupil's total of N Poisson values, λ·N and √(λ·N). The bins are
    // counted in totals and divided by N only when placed on the axis.
    const Extended mean = static_cast<Extended>(view.lambda) * view.n;  // of a pupil's total
    const Extended sd = std::sqrt(mean);
    // The bin range covers four deviations either side and is then widened to every pupil's total,
    // so every dot falls in a bin. It never starts below 0.
    std::int64_t low = static_cast<std::int64_t>(std::floor(mean - 4 * sd));
    std::int64_t high = static_cast<std::int64_t>(std::ceil(mean + 4 * sd));
    for (const PupilRow& r : view.rows) {
        low = std::min(low, r.total);
        high = std::max(high, r.total);
    }
    low = std::max<std::int64_t>(low, 0);
    // Worked example for λ = 4 and N = 20: low = 44 and high = 116, so the width is (72 + 30) / 30
    // = 3 totals and bins = 72 / 3 + 1 = 25. The width is floor(span / 30) + 1, never 0.
    const std::int64_t width = std::max<std::int64_t>(1, (high - low + kMeanBins) / kMeanBins);
    const std::int64_t bins = (high - low) / width + 1;
    const double n = view.n;
    // A bin's middle total divided by N. With low = 44, width 3 and N = 20, bin 0 holds totals
    // 44..46 and sits at 45 / 20 = 2,25.
    const auto centreOf = [&](std::int64_t bin) {
        return (static_cast<double>(low + bin * width) + static_cast<double>(width - 1) / 2) / n;
    };

    SmallSeries dots{Translated("moyenne d'un élève"), kHoldsColour, SmallKind::Dots, {}, {}, {}};
    std::vector<std::int32_t> stacked(static_cast<std::size_t>(bins), 0);
    double top = 1;
    for (const PupilRow& r : view.rows) {
        const std::int64_t bin = (r.total - low) / width;
        // The pupils who share a bin are stacked: each one takes the next height 1, 2, 3…, and top
        // follows the tallest stack.
        const std::int32_t height = ++stacked[static_cast<std::size_t>(bin)];
        dots.x.push_back(centreOf(bin));
        dots.y.push_back(height);
        dots.labels.push_back(Filled(Translated("élève {pupil} : moyenne {mean}"),
                                     {{"pupil", FormatInteger(r.pupil)}, {"mean", r.cells[2]}}));
        top = std::max<double>(top, height);
    }
    // The law's points are drawn, never written: in double, each bin's upper
    // tail read once and kept as the next bin's lower one (Extended is
    // binary128 in software on the page, and a total's law at 3·10⁹ is long
    // to sum).
    using Law = boost::math::poisson_distribution<double, QuietDoublePolicy>;
    const Law law(static_cast<double>(mean));
    const auto pupils = static_cast<double>(view.rows.size());
    SmallSeries exact{Translated("loi exacte de la moyenne"), kRed, SmallKind::Points, {}, {}, {}};
    // The running lower cdf starts just below low. Each bin's probability is then cdf(its last
    // total) minus the previous bin's, so only one cdf is read per bin.
    double below = low > 0 ? boost::math::cdf(law, static_cast<double>(low - 1)) : 0;
    for (std::int64_t b = 0; b < bins; ++b) {
        const std::int64_t to = low + b * width + width - 1;
        const double upTo = boost::math::cdf(law, static_cast<double>(to));
        const double p = upTo - below;
        below = upTo;
        // A non-finite difference counts as 0 and a negative one is clamped to 0, which keeps the
        // expected counts drawable.
        const double expected = std::isfinite(p) ? std::max(p, 0.0) * pupils : 0;
        exact.x.push_back(centreOf(b));
        exact.y.push_back(expected);
        top = std::max(top, expected);
    }
    const double lambda = view.lambda;
    const double sigma = std::sqrt(lambda / n);
    // Scaling the normal density of the mean by the number of pupils and by the bin width in mean
    // units (width / N) matches the curve's height to pupils per bin. scale is the curve's peak,
    // at x = λ.
    const double scale =
        pupils * static_cast<double>(width) / n / (sigma * std::sqrt(2 * std::numbers::pi));
    SmallSeries normal{Filled(Translated("loi normale N({lambda} ; {variance})"),
                              {{"lambda", FormatInteger(view.lambda)},
                               {"variance", Significant(lambda / n, style)}}),
                       {0, 150, 0},
                       SmallKind::Line,
                       {},
                       {},
                       {}};
    // The axis runs from half a bin width left of low / N to the same offset from (low +
    // bins·width) / N, with every bin's span in between.
    chart.xLow = static_cast<double>(low) / n - static_cast<double>(width) / (2 * n);
    chart.xHigh =
        static_cast<double>(low + bins * width) / n - static_cast<double>(width) / (2 * n);
    for (int i = 0; i <= kCurvePoints; ++i) {
        const double x = chart.xLow + (chart.xHigh - chart.xLow) * i / kCurvePoints;
        const double z = (x - lambda) / sigma;
        normal.x.push_back(x);
        normal.y.push_back(scale * std::exp(-z * z / 2));
    }
    // The curve's peak is counted in top, and the chart gets 10 % of headroom above the highest
    // dot, point or curve.
    top = std::max(top, scale);
    chart.yHigh = top * 1.1;
    // The series are pushed in the order exact law, normal curve, dots, so the pupils' dots come
    // last.
    chart.series.push_back(std::move(exact));
    chart.series.push_back(std::move(normal));
    chart.series.push_back(std::move(dots));
    return chart;
}

// Each pupil's interval as a segment at the pupil's height, those that miss
// λ apart, and λ as a vertical line.
SmallChart IntervalsChart(const ClassView& view) {
    SmallChart chart;
    chart.name = kClassIntervalsChart;
    chart.title = Translated("Intervalles à 95 % des élèves");
    chart.xAxis = "λ";
    chart.yAxis = Translated("élève");
    chart.wholeX = false;
    chart.description = chart.title + " ; " + view.coverageLine;
    if (view.rows.empty()) return chart;
    SmallSeries holds{Translated("contient λ"), kHoldsColour, SmallKind::Segments, {}, {}, {}};
    SmallSeries misses{Translated("manque λ"), kMissesColour, SmallKind::Segments, {}, {}, {}};
    // The axis starts at λ, so the vertical λ line always lies inside it even when every interval
    // misses it.
    double low = view.lambda, high = view.lambda;
    for (const PupilRow& r : view.rows) {
        SmallSeries& s = r.holds ? holds : misses;
        const double from = static_cast<double>(r.interval.Low);
        const double to = static_cast<double>(r.interval.High);
        // Each segment adds two x (its ends) and two y (the pupil's number twice), so the points
        // pair up as segments, with one label for each pair.
        s.x.insert(s.x.end(), {from, to});
        s.y.insert(s.y.end(), {static_cast<double>(r.pupil), static_cast<double>(r.pupil)});
        s.labels.push_back(
            Filled(Translated("élève {pupil} : [{low} ; {high}]"),
                   {{"pupil", r.cells[0]}, {"low", r.cells[3]}, {"high", r.cells[4]}}));
        low = std::min(low, from);
        high = std::max(high, to);
    }
    // A 5 % margin each side; the added 1e-9 keeps a nonzero span when every end equals λ.
    const double margin = (high - low) * 0.05 + 1e-9;
    chart.xLow = low - margin;
    chart.xHigh = high + margin;
    // One above the row count, so the top segment does not sit on the edge; the λ line spans 0 to
    // this height.
    chart.yHigh = static_cast<double>(view.rows.size()) + 1;
    SmallSeries line{Filled(Translated("λ = {lambda}"), {{"lambda", FormatInteger(view.lambda)}}),
                     {0, 0, 0},
                     SmallKind::Line,
                     {static_cast<double>(view.lambda), static_cast<double>(view.lambda)},
                     {0, chart.yHigh},
                     {}};
    chart.series.push_back(std::move(holds));
    chart.series.push_back(std::move(misses));
    chart.series.push_back(std::move(line));
    return chart;
}

}  // namespace

std::optional<std::string> ParseClassCode(std::string_view text) {
    const std::string_view trimmed = TrimSpaces(text);
    // The length is checked after trimming. A byte other than an ASCII letter or digit refuses the
    // whole code, and lower case is upper-cased: "abc" gives "ABC", "A-B" gives nothing.
    if (trimmed.size() < 3 || trimmed.size() > 12) return std::nullopt;
    std::string code;
    for (const char c : trimmed) {
        if (c >= 'a' && c <= 'z')
            code += static_cast<char>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            code += c;
        else
            return std::nullopt;
    }
    return code;
}

std::optional<std::int32_t> ParsePupilCount(std::string_view text) {
    const std::string_view trimmed = TrimSpaces(text);
    // At most four digits, so the value stays at 9999 or below and cannot overflow before the
    // range check. Leading zeros pass: "0030" is 30.
    if (trimmed.empty() || trimmed.size() > 4) return std::nullopt;
    std::int32_t value = 0;
    for (const char c : trimmed) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < kClassPupilsRange.minimum || value > kClassPupilsRange.maximum) return std::nullopt;
    return value;
}

std::optional<IntervalKind> ParseIntervalKind(std::string_view text) {
    // Only these exact lower-case words are taken, without trimming.
    if (text == "exact") return IntervalKind::Exact;
    if (text == "wald") return IntervalKind::Wald;
    return std::nullopt;
}

const char* IntervalKindName(IntervalKind kind) {
    // Any kind other than Exact is named "wald".
    return kind == IntervalKind::Exact ? "exact" : "wald";
}

std::string RefusedLine(std::string_view label, std::string_view text, const char* expected) {
    // expected is translated here, so callers pass the untranslated text, such as
    // kClassCodeExpected.
    return Filled(Translated("{option} : « {text} » n'est pas admis ; {expected}"),
                  {{"option", std::string(label)},
                   {"text", std::string(text)},
                   {"expected", Translated(expected)}});
}

std::string PupilCaption(std::string_view code, std::int32_t pupil) {
    return Filled(Translated("classe {code}, élève {pupil}"),
                  {{"code", std::string(code)}, {"pupil", FormatInteger(pupil)}});
}

std::string PupilIntervalLine(std::int64_t total, std::int32_t n, const NumberStyle& style) {
    // A pupil's own line always uses the exact interval, whatever kind the class view uses. Both
    // ends share EndDigits's count.
    const MeanInterval m = ClassInterval(IntervalKind::Exact, total, n);
    const int digits = EndDigits(m);
    return Filled(Translated("Moyenne {mean} ; IC 95 % de λ [{low} ; {high}]"),
                  {{"mean", MeanText(total, n, style)},
                   {"low", Significant(m.Low, style, digits)},
                   {"high", Significant(m.High, style, digits)}});
}

std::string ClassProgressLine(std::int32_t drawn, std::int32_t pupils) {
    return Filled(TranslatedCount("{drawn} élève tiré sur {pupils}",
                                  "{drawn} élèves tirés sur {pupils}", drawn),
                  {{"drawn", FormatInteger(drawn)}, {"pupils", FormatInteger(pupils)}});
}

ClassView MakeClassView(const ClassDraw& draw, std::string_view code, IntervalKind interval,
                        const NumberStyle& style) {
    ClassView view;
    view.code = std::string(code);
    view.pupils = draw.Pupils();
    view.lambda = draw.Lambda();
    view.n = draw.N();
    view.interval = interval;
    view.drawn = draw.Done();
    view.caption = Filled(
        TranslatedCount("Classe {code} : λ = {lambda} ; N = {n} ; {pupils} élève",
                        "Classe {code} : λ = {lambda} ; N = {n} ; {pupils} élèves", view.pupils),
        {{"code", view.code},
         {"lambda", FormatInteger(view.lambda)},
         {"n", FormatInteger(view.n)},
         {"pupils", FormatInteger(view.pupils)}});
    // The progress line counts draw.Drawn(), while view.drawn comes from draw.Done().
    view.progressLine = ClassProgressLine(draw.Drawn(), view.pupils);

    std::int64_t sum = 0;
    for (const PupilRun& run : draw.Runs()) {
        PupilRow row;
        row.pupil = run.pupil;
        row.seed = run.seed;
        row.total = run.total;
        row.interval = ClassInterval(interval, run.total, view.n);
        row.holds = IntervalHolds(row.interval, view.lambda);
        // The bool adds 1 for each interval that holds λ.
        view.holding += row.holds;
        sum += run.total;
        const int digits = EndDigits(row.interval);
        // The cells follow kClassHeader's columns: pupil, seed, mean, low end, high end, holds.
        row.cells = {FormatInteger(run.pupil),
                     FormatInteger(run.seed),
                     MeanText(run.total, view.n, style),
                     Significant(row.interval.Low, style, digits),
                     Significant(row.interval.High, style, digits),
                     Translated(row.holds ? ToTranslate("oui") : ToTranslate("non"))};
        view.rows.push_back(std::move(row));
    }
    // Before every pupil is drawn, the view has only rows, caption and progress. The means,
    // coverage and fit lines and all three charts are left empty.
    if (!view.drawn) {
        view.description = view.caption + " ; " + view.progressLine;
        return view;
    }

    // The mean of the means is the class's total over its M·N values; their
    // deviation is taken between pupils (M - 1 in the denominator).
    const auto pupils = static_cast<Extended>(view.rows.size());
    const Extended meanOfMeans = static_cast<Extended>(sum) / (pupils * view.n);
    Extended squares = 0;
    for (const PupilRow& r : view.rows) {
        const Extended d = static_cast<Extended>(r.total) / view.n - meanOfMeans;
        squares += d * d;
    }
    // With a single row, M − 1 is 0 and there is no deviation between pupils, so a dash is shown.
    const std::string spread =
        view.rows.size() > 1 ? Significant(std::sqrt(squares / (pupils - 1)), style) : "—";
    view.meansLine = Filled(
        Translated(
            "Moyenne des moyennes {mean} ; écart type des moyennes {sd} ; √(λ/N) = {theory}"),
        {{"mean", Significant(meanOfMeans, style, 6)},
         {"sd", spread},
         {"theory", Significant(std::sqrt(static_cast<Extended>(view.lambda) / view.n), style)}});
    view.coverage = ExactCoverage(interval, view.lambda, view.n);
    view.coverageLine =
        Filled(TranslatedCount(
                   "{holding} intervalle sur {pupils} contient λ ; couverture exacte {coverage}",
                   "{holding} intervalles sur {pupils} contiennent λ ; couverture exacte "
                   "{coverage}",
                   view.holding),
               {{"holding", FormatInteger(view.holding)},
                {"pupils", FormatInteger(view.pupils)},
                {"coverage", FourDecimals(view.coverage, style)}});

    // At most 1000 · 60000 values: an int32 holds them.
    const std::int32_t values = view.pupils * view.n;
    const Extended classMean = static_cast<Extended>(sum) / values;
    view.fitLine = FitLine(FitPoisson(draw.Tally(), values, classMean), style);

    view.charts.push_back(MeansChart(view, style));
    view.charts.push_back(IntervalsChart(view));
    // The tally chart takes draw.Tally()'s counts for values 0 through kValueLast inclusive, as
    // doubles.
    std::vector<double> tally(draw.Tally().begin(), draw.Tally().begin() + kValueLast + 1);
    const std::string tallyTitle = Translated("Toutes les valeurs de la classe");
    view.charts.push_back(TallyChart(
        kClassTallyChart, tallyTitle,
        {Translated("valeur"), Translated("effectif"), Translated("valeurs de la classe")}, 0,
        tally, view.lambda, kRed, tallyTitle + " ; " + view.fitLine, style));
    // The description joins only the lines made for a drawn class.
    view.description = view.caption + " ; " + view.meansLine + " ; " + view.coverageLine;
    return view;
}

std::string ClassText(const ClassView& view) {
    std::string text = view.caption + "\n";
    text += Translated(kClassHeader);
    text += '\n';
    // Each row's cells are joined by tabs, matching the header's columns.
    for (const PupilRow& r : view.rows) {
        for (std::size_t i = 0; i < r.cells.size(); ++i) {
            if (i > 0) text += '\t';
            text += r.cells[i];
        }
        text += '\n';
    }
    // An undrawn class ends with its progress line in place of the three summary lines.
    if (!view.drawn) return text + view.progressLine + "\n";
    return text + view.meansLine + "\n" + view.coverageLine + "\n" + view.fitLine + "\n";
}

std::string ClassViewJson(const ClassView& view) {
    Json j;
    j.Open('{')
        .Flag("drawn", view.drawn)
        .Field("code", view.code)
        .Field("pupils", view.pupils)
        .Field("lambda", view.lambda)
        .Field("n", view.n)
        .Field("interval", IntervalKindName(view.interval))
        .Field("caption", view.caption)
        .Field("progressLine", view.progressLine)
        .Field("meansLine", view.meansLine)
        .Field("coverageLine", view.coverageLine)
        .Field("fitLine", view.fitLine)
        .Field("description", view.description)
        .Field("holding", view.holding);
    // Every Open must be matched by its Close in reverse order, '{' by '}' and '[' by ']', for the
    // text to stay well formed.
    j.Key("rows").Open('[');
    for (const PupilRow& r : view.rows) {
        j.Open('{').Field("pupil", r.pupil).Whole("seed", r.seed).Flag("holds", r.holds);
        j.Key("cells").Open('[');
        for (const std::string& cell : r.cells) j.Item(cell);
        j.Close(']').Close('}');
    }
    j.Close(']');
    j.Key("charts").Open('[');
    // Each chart's JSON text is already built by SmallChartJson and is inserted as it is, as an
    // item of the array.
    for (const SmallChart& chart : view.charts) j.RawItem(SmallChartJson(chart));
    j.Close(']').Close('}');
    return j.Text();
}

}  // namespace velmarine::present
