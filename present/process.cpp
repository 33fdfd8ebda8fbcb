// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/process.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "present/inputs.h"
#include "present/texts.h"

namespace velmarine::present {
namespace {

// Digits of the means and the gaps' bounds in the lines.
constexpr int kMeanDigits = 6;
// Decimals of an arrival's instant, and of the cursor's times.
constexpr int kInstantDecimals = 9;
// Two decimals, so a window's readout lists times such as "0.37 ; 0.81".
constexpr int kReadoutDecimals = 2;

// x with a fixed number of decimals, correctly rounded, in the style's mark.
// emscripten's libc++ has no floating-point to_chars; its printf writes the
// same exact digits, and the page sets no locale.
std::string Fixed(double x, int decimals, const NumberStyle& style) {
    if (!std::isfinite(x)) return "nan";
    char buffer[64];
#if defined(__EMSCRIPTEN__)
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
    // A text that does not fit the 64 bytes gives an empty string rather than a cut one; only a
    // value with dozens of integral digits gets there.
    if (length < 0 || length >= static_cast<int>(sizeof buffer)) return {};
    std::string_view plain(buffer, static_cast<std::size_t>(length));
#else
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
    if (error != std::errc()) return {};
    std::string_view plain(buffer, static_cast<std::size_t>(end - buffer));
#endif
    // Only the point and the minus sign are rewritten: a fixed-format number has no exponent and
    // no plus sign. For example, -0.5 at two decimals in FrenchStyle gives "-0,50".
    std::string text;
    for (const char c : plain) {
        if (c == '.')
            text += style.decimal;
        else if (c == '-')
            text += style.minus;
        else
            text += c;
    }
    return text;
}

// Six significant digits: 3.14159265 gives "3.14159". 1234567 rounds to 1234570, and since it is
// at least 10^6 it is written in full with no exponent.
std::string Mean(Extended x, const NumberStyle& style) {
    return FormatSignificant(x, kMeanDigits, style);
}

// "χ² = 41,7 ; ddl = 44 ; p = 0,57", or "χ² non calculable", as the run's
// fit line writes its figures.
std::string ChiSquarePart(bool computable, Extended chi2, std::int32_t ddl, Extended p,
                          const NumberStyle& style) {
    if (!computable) return Translated("χ² non calculable");
    // The same figures as the run's fit line, without the "Poisson : " lead: χ² and p at three
    // significant digits, and the degrees of freedom as an integer.
    return Filled(Translated("χ² = {chi2} ; ddl = {df} ; p = {p}"),
                  {{"chi2", FormatSignificant(chi2, 3, style)},
                   {"df", FormatInteger(ddl)},
                   {"p", FormatSignificant(p, 3, style)}});
}

std::string CountFitLine(const char* pattern, const std::string& t, Extended mean,
                         const CountFit& fit, const NumberStyle& style) {
    // The pattern comes untranslated and is translated here. Of the three callers, only the window
    // line's pattern holds {t}.
    return Filled(Translated(pattern),
                  {{"t", t},
                   {"mean", Mean(mean, style)},
                   {"fit", ChiSquarePart(fit.Computable, fit.ChiSquare, fit.Ddl, fit.P, style)}});
}

// Cells are separated by tabs and each row ends with a newline, so the copied text pastes as a
// table.
template <std::size_t n>
void AppendRow(std::string& text, const std::array<std::string, n>& cells) {
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) text += '\t';
        text += cells[i];
    }
    text += '\n';
}

// The window holding index (1..total): the last whose first arrival is at
// or before it.
std::int32_t WindowOfIndex(const ProcessSource& source, std::int64_t index) {
    // before[w] counts the arrivals in windows 1..w. upper_bound finds the first window whose
    // count before it exceeds index - 1; leaving out the last entry keeps the result within 1..n.
    // For counts {2,0,3}, before is {0,2,2,5}: index 3 searches 2 in {0,2,2}, stops at position 3
    // and gives window 3, skipping the empty window 2.
    const auto at = std::upper_bound(source.before.begin(), source.before.end() - 1, index - 1);
    return static_cast<std::int32_t>(at - source.before.begin());
}

void AppendWindow(const ProcessSource& source, std::int32_t window, double p,
                  std::vector<double>& times, std::vector<ProcessArrival>& out, double from,
                  double to, std::int64_t limit) {
    // times is reused across windows and refilled with this window's arrivals. The arrival of rank
    // r in the window gets the global index first + r.
    WindowArrivals(source.seed, window, source.counts[static_cast<std::size_t>(window - 1)], times);
    const std::int64_t first = source.before[static_cast<std::size_t>(window - 1)] + 1;
    for (std::size_t r = 0; r < times.size(); ++r) {
        // out is shared by all windows of one call, so once it holds limit arrivals, later windows
        // add nothing.
        if (static_cast<std::int64_t>(out.size()) >= limit) return;
        // The span is half-open: an arrival exactly at to is left to the next span.
        if (times[r] < from || times[r] >= to) continue;
        out.push_back({first + static_cast<std::int64_t>(r), times[r], window,
                       ArrivalColoured(source.seed, window, static_cast<std::int32_t>(r), p)});
    }
}

}  // namespace

// Accepts "¼", "½", "a/b", or a decimal with '.' or ','; no sign is accepted. The value must be a
// whole number of quarters listed in kWindowQuarters. For example, "0,75" gives 75/100, and 4·75
// is divisible by 100, so the result is 3 quarters. "3/2" gives 6 quarters. "0.3" is rejected,
// because 12 is not divisible by 10.
std::optional<std::int32_t> ParseWindowLength(std::string_view text) {
    const std::string_view trimmed = TrimSpaces(text);
    if (trimmed == "¼") return 1;
    if (trimmed == "½") return 2;
    // a/b or a decimal, as a fraction of whole numbers.
    std::int64_t numerator = 0, denominator = 1;
    const std::size_t slash = trimmed.find('/');
    const auto whole = [](std::string_view digits, std::int64_t& value) {
        // At most nine digits per part keeps numerator × 10^9 plus the fraction near 10^18; four
        // times that stays below 2^63.
        if (digits.empty() || digits.size() > 9) return false;
        value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        return true;
    };
    if (slash != std::string_view::npos) {
        if (!whole(trimmed.substr(0, slash), numerator) ||
            !whole(trimmed.substr(slash + 1), denominator) || denominator == 0)
            return std::nullopt;
    } else {
        const std::size_t mark = trimmed.find_first_of(".,");
        std::string_view integral = trimmed.substr(0, mark);
        std::string_view decimals =
            mark == std::string_view::npos ? std::string_view{} : trimmed.substr(mark + 1);
        // "2." is rejected, while ".5" reads as 0.5 once the integral part defaults to "0".
        if (mark != std::string_view::npos && decimals.empty()) return std::nullopt;
        if (integral.empty()) integral = "0";
        std::int64_t fraction = 0;
        if (!whole(integral, numerator) || (!decimals.empty() && !whole(decimals, fraction)))
            return std::nullopt;
        for (std::size_t i = 0; i < decimals.size(); ++i) denominator *= 10;
        numerator = numerator * denominator + fraction;
    }
    // The fraction must be a whole number of quarters, checked exactly in integers.
    if ((4 * numerator) % denominator != 0) return std::nullopt;
    const std::int64_t quarters = 4 * numerator / denominator;
    for (const std::int32_t q : kWindowQuarters)
        if (quarters == q) return q;
    return std::nullopt;
}

// At most one integral digit and fifteen decimals, with '.' or ','. For example, "0,25" gives m =
// 25 and scale = 100, so 0.25. "1.0" gives 10/10 = 1. "1.5" and "2" are rejected as above 1. ","
// alone is rejected as empty.
std::optional<double> ParseThinProbability(std::string_view text) {
    const std::string_view trimmed = TrimSpaces(text);
    const std::size_t mark = trimmed.find_first_of(".,");
    const std::string_view integral = trimmed.substr(0, mark);
    const std::string_view decimals =
        mark == std::string_view::npos ? std::string_view{} : trimmed.substr(mark + 1);
    if (integral.empty() && decimals.empty()) return std::nullopt;
    if (mark != std::string_view::npos && decimals.empty()) return std::nullopt;
    if (integral.size() > 1 || decimals.size() > 15) return std::nullopt;
    // m / 10^d with both exact doubles (below 2^53): one correctly rounded
    // quotient, the nearest double to the decimal.
    std::int64_t m = 0, scale = 1;
    for (const char c : integral) {
        if (c < '0' || c > '9') return std::nullopt;
        // The integral part has at most one character, so m is just that digit.
        m = c - '0';
    }
    for (const char c : decimals) {
        if (c < '0' || c > '9') return std::nullopt;
        m = m * 10 + (c - '0');
        scale *= 10;
    }
    // Only m ≤ scale ≤ 10^15 reaches the division, and both operands are below 2^53.
    if (m > scale) return std::nullopt;  // above 1
    return static_cast<double>(m) / static_cast<double>(scale);
}

std::string WindowLengthText(std::int32_t quarters, const NumberStyle& style) {
    // Quarters to units: 3 gives "0.75", 4 gives "1" and 6 gives "1.5"; dividing by 4 is exact.
    return FormatReal(static_cast<Extended>(quarters) / 4, style);
}

ProcessSource ProcessSourceOf(const RunData& run) {
    ProcessSource source;
    const RunSummary& s = run.Summary;
    source.hasRun = s.N > 0;
    source.loaded = IsLoaded(s);
    source.shuffled = s.From == RunSummary::Source::Table;
    source.seed = s.Seed;
    source.rate = ProcessRate(s);
    source.counts = UnitWindowCounts(run);
    // before gets a leading 0 and then a running total after each window, so it holds one more
    // entry than counts. For counts {2,0,3}, before is {0,2,2,5}.
    source.before.reserve(source.counts.size() + 1);
    std::int64_t total = 0;
    source.before.push_back(0);
    for (const std::int32_t c : source.counts) source.before.push_back(total += c);
    return source;
}

std::vector<ProcessArrival> ArrivalsBetween(const ProcessSource& source, double from, double to,
                                            double p) {
    std::vector<ProcessArrival> out;
    const auto n = static_cast<std::int32_t>(source.counts.size());
    // The negated test also returns nothing when from or to is NaN.
    if (!(from < to) || n == 0) return out;
    // Windows from floor(from) + 1 to ceil(to), inside 1..N.
    const double low = std::max(from, 0.0);
    const double high = std::min(to, static_cast<double>(n));
    if (!(low < high)) return out;
    // Windows floor(low) + 1 through ceil(high), cut at n. For from 1.5 and to 3.2, that is
    // windows 2 to 4, and each time is then checked against the span.
    const auto first = static_cast<std::int32_t>(low) + 1;
    const auto last = std::min(n, static_cast<std::int32_t>(std::ceil(high)));
    std::vector<double> times;
    for (std::int32_t window = first; window <= last; ++window)
        AppendWindow(source, window, p, times, out, from, to,
                     std::numeric_limits<std::int64_t>::max());
    return out;
}

std::vector<ProcessArrival> FirstArrivals(const ProcessSource& source, std::int64_t count,
                                          double p) {
    std::vector<ProcessArrival> out;
    count = std::min(count, source.total());
    if (count <= 0) return out;
    // Only windows up to the one holding the count-th arrival are generated. The limit then stops
    // out at exactly count: for counts {2,0,3} and count 3, that is window 1's two arrivals and
    // window 3's first.
    const std::int32_t last = WindowOfIndex(source, count);
    std::vector<double> times;
    for (std::int32_t window = 1; window <= last; ++window)
        AppendWindow(source, window, p, times, out, -HUGE_VAL, HUGE_VAL, count);
    return out;
}

std::string WindowReadout(const ProcessSource& source, std::int32_t window,
                          const NumberStyle& style) {
    // Lists every arrival of the window.
    return WindowReadout(source, window, style, std::numeric_limits<std::int32_t>::max());
}

// Returns empty for a window outside 1..n. A negative most counts as 0, and cut times end in an
// ellipsis: five arrivals with most 3 give "t1 ; t2 ; t3 ; …", and with most 0 just "…". The
// singular or plural pattern follows the window's count.
std::string WindowReadout(const ProcessSource& source, std::int32_t window,
                          const NumberStyle& style, std::int32_t most) {
    if (window < 1 || window > static_cast<std::int32_t>(source.counts.size())) return {};
    const std::int32_t count = source.counts[static_cast<std::size_t>(window - 1)];
    if (count == 0)
        return Filled(Translated("fenêtre {window} : aucune arrivée"),
                      {{"window", FormatInteger(window)}});
    std::vector<double> times;
    WindowArrivals(source.seed, window, count, times);
    std::string list;
    const std::size_t listed = std::min(times.size(), static_cast<std::size_t>(std::max(most, 0)));
    for (std::size_t i = 0; i < listed; ++i) {
        if (!list.empty()) list += " ; ";
        list += Fixed(times[i], kReadoutDecimals, style);
    }
    if (listed < times.size()) list += listed == 0 ? "…" : " ; …";
    return Filled(
        TranslatedCount("fenêtre {window} : {count} arrivée à {times}",
                        "fenêtre {window} : {count} arrivées à {times}", count),
        {{"window", FormatInteger(window)}, {"count", FormatInteger(count)}, {"times", list}});
}

ProcessView MakeProcessView(const RunData& run, const ProcessSettings& asked,
                            const NumberStyle& style) {
    ProcessView view;
    // The settings are corrected before use, and view.settings keeps the corrected ones. A length
    // outside kWindowQuarters becomes one unit (4 quarters), and a probability outside [0, 1]
    // becomes 0.5.
    ProcessSettings settings = asked;
    if (std::find(kWindowQuarters.begin(), kWindowQuarters.end(), settings.quarters) ==
        kWindowQuarters.end())
        settings.quarters = 4;
    // The negated test also catches a NaN probability.
    if (!(settings.thin >= 0 && settings.thin <= 1)) settings.thin = 0.5;
    settings.shownArrivals =
        std::clamp<std::int64_t>(settings.shownArrivals, 0, kShownArrivalsLast);
    settings.budget = std::max<std::int64_t>(settings.budget, 1);
    view.settings = settings;

    const ProcessSource source = ProcessSourceOf(run);
    // Without a run, only the caption, the description and the settings are filled; every other
    // field keeps its default.
    if (!source.hasRun) {
        view.caption = Translated("Processus de Poisson : aucun tirage");
        view.description = view.caption;
        return view;
    }
    const RunSummary& s = run.Summary;
    view.hasRun = true;
    view.loaded = source.loaded;
    view.rate = source.rate;
    view.totalArrivals = source.total();
    // The budget limits the windows that the window tally, the gaps and the colour counts are
    // computed over; the settings line reports how many were used.
    view.usedWindows = WindowsWithin(source.counts, settings.budget);
    view.usedArrivals = ArrivalsIn(source.counts, view.usedWindows);

    const std::string caption = CaptionOf(s);
    view.caption = Filled(Translated("Processus de Poisson : {caption}"), {{"caption", caption}});
    const std::string rate = Mean(view.rate, style);
    // Loaded data give an estimated rate, written λ̂ rather than λ.
    const std::string rateText =
        Filled(Translated(source.loaded ? ToTranslate("λ̂ = {rate}") : ToTranslate("λ = {rate}")),
               {{"rate", rate}});
    const std::string t = WindowLengthText(settings.quarters, style);
    view.settingsLine = Filled(
        TranslatedCount("{lambda} ; T = {t} ; p = {p} ; {used} arrivée utilisée sur {total} "
                        "(fenêtres 1 à {windows}) pour les écarts, les couleurs et les fenêtres "
                        "de moins d'une unité",
                        "{lambda} ; T = {t} ; p = {p} ; {used} arrivées utilisées sur {total} "
                        "(fenêtres 1 à {windows}) pour les écarts, les couleurs et les fenêtres "
                        "de moins d'une unité",
                        view.usedArrivals),
        {{"lambda", rateText},
         {"t", t},
         {"p", FormatReal(settings.thin, style)},
         {"used", FormatInteger(view.usedArrivals)},
         {"total", FormatInteger(view.totalArrivals)},
         {"windows", FormatInteger(view.usedWindows)}});
    if (source.loaded)
        view.loadedNote = Translated(
            source.shuffled
                ? ToTranslate(
                      "Données chargées : les instants des arrivées sont inventés, seuls les "
                      "comptes sont réels ; un tableau d'effectifs n'a pas d'ordre, celui des "
                      "fenêtres est inventé aussi")
                : ToTranslate(
                      "Données chargées : les instants des arrivées sont inventés, seuls les "
                      "comptes sont réels"));

    // The list of first arrivals is bounded only by shownArrivals, not by the budget.
    view.firstArrivals = FirstArrivals(source, settings.shownArrivals, settings.thin);

    // λ̂ is taken from the data: one degree of freedom fewer.
    const bool estimated = source.loaded;
    ProcessTally& windows = view.windows;
    windows.quarters = settings.quarters;
    // The unit rate scaled to the window length: rate 4 with 2 quarters gives a mean of 2.
    windows.mean = view.rate * settings.quarters / 4;
    windows.counts =
        CountsOfLength(source.seed, source.counts, settings.quarters, view.usedWindows);
    windows.fit = FitCounts(windows.counts, windows.mean, estimated);
    windows.fitLine = CountFitLine(ToTranslate("Fenêtres de {t} : loi P({mean}) ; {fit}"), t,
                                   windows.mean, windows.fit, style);

    view.gaps = FitGaps(source.seed, source.counts, view.usedWindows, view.rate, estimated);
    view.gapFitLine = Filled(Translated("Écarts : loi exponentielle de taux {rate} ; {fit}"),
                             {{"rate", rate},
                              {"fit", ChiSquarePart(view.gaps.Computable, view.gaps.ChiSquare,
                                                    view.gaps.Ddl, view.gaps.P, style)}});
    // With no gap, or a rate that is zero, negative or NaN, a note replaces the mean gap, so 1 /
    // rate is never formed.
    if (view.gaps.Gaps == 0 || !(view.rate > 0))
        view.meanGapLine = Translated("Écart moyen : il faut deux arrivées et un taux positif");
    else
        view.meanGapLine = Filled(
            Translated(source.loaded ? ToTranslate("Écart moyen {mean} ; 1/λ̂ = {inverse}")
                                     : ToTranslate("Écart moyen {mean} ; 1/λ = {inverse}")),
            {{"mean", Mean(view.gaps.MeanGap, style)}, {"inverse", Mean(1 / view.rate, style)}});

    view.thin = ThinCounts(source.seed, source.counts, view.usedWindows, settings.thin);
    // Thinning splits the rate: rate 4 with p = 0.25 gives a coloured mean of 1 and a rest mean of
    // 3.
    const Extended colouredMean = view.rate * static_cast<Extended>(settings.thin);
    const Extended restMean = view.rate - colouredMean;
    view.colouredFit = FitCounts(view.thin.Coloured, colouredMean, estimated);
    view.restFit = FitCounts(view.thin.Rest, restMean, estimated);
    view.colouredLine = CountFitLine(ToTranslate("Colorées par fenêtre : loi P({mean}) ; {fit}"), t,
                                     colouredMean, view.colouredFit, style);
    view.restLine = CountFitLine(ToTranslate("Non colorées par fenêtre : loi P({mean}) ; {fit}"), t,
                                 restMean, view.restFit, style);

    // The plural follows the total number of arrivals, and {n} is the run's N.
    view.description =
        Filled(TranslatedCount("{title} : {count} arrivée en {n} fenêtres d'une unité ; {caption}",
                               "{title} : {count} arrivées en {n} fenêtres d'une unité ; {caption}",
                               view.totalArrivals),
               {{"title", Translated(kProcessTitle)},
                {"count", FormatInteger(view.totalArrivals)},
                {"n", FormatInteger(s.N)},
                {"caption", caption}});
    return view;
}

std::array<std::string, 4> ArrivalCells(const ProcessArrival& arrival, const NumberStyle& style) {
    // The arrival's index, its instant at nine decimals, its window, and the translated name of
    // its colour.
    return {FormatInteger(arrival.index), Fixed(arrival.time, kInstantDecimals, style),
            FormatInteger(arrival.window),
            Translated(arrival.coloured ? kColouredName : kRestName)};
}

std::array<std::string, 2> WindowCells(std::size_t index, std::int32_t count) {
    // The index counts from 0 and is shown from 1.
    return {FormatInteger(static_cast<std::int64_t>(index) + 1), FormatInteger(count)};
}

std::array<std::string, 4> GapCells(const GapClass& gap, const NumberStyle& style) {
    // A class with no upper bound shows "∞"; the expected count is in the general real format.
    return {FormatSignificant(gap.From, kMeanDigits, style),
            std::isinf(gap.To) ? std::string("∞") : FormatSignificant(gap.To, kMeanDigits, style),
            FormatInteger(gap.Observed), FormatReal(gap.Expected, style)};
}

// The sections come in a fixed order: settings, loaded note, arrivals, colour fits, window tally,
// and gaps. Rows are tab-separated; without a run, only the caption line is written.
std::string ProcessText(const ProcessView& view, const NumberStyle& style) {
    std::string text = view.caption + "\n";
    if (!view.hasRun) return text;
    text += view.settingsLine + "\n";
    if (!view.loadedNote.empty()) text += view.loadedNote + "\n";
    text += Translated(kArrivalHeader);
    text += '\n';
    for (const ProcessArrival& a : view.firstArrivals) AppendRow(text, ArrivalCells(a, style));
    text += view.colouredLine + "\n" + view.restLine + "\n";
    text += Translated(kWindowHeader);
    text += '\n';
    for (std::size_t j = 0; j < view.windows.counts.size(); ++j)
        AppendRow(text, WindowCells(j, view.windows.counts[j]));
    text += view.windows.fitLine + "\n";
    text += Translated(kGapHeader);
    text += '\n';
    for (const GapClass& g : view.gaps.Classes) AppendRow(text, GapCells(g, style));
    text += view.gapFitLine + "\n" + view.meanGapLine + "\n";
    return text;
}

}  // namespace velmarine::present
