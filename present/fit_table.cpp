// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/fit_table.h"

#include <algorithm>
#include <numeric>

#include "core/poisson_fit.h"
#include "core/poisson_law.h"
#include "present/catalogue.h"
#include "present/json.h"
#include "present/plot_window.h"

namespace velmarine::present {
namespace {

// The digits of every real's shown text; the copied text uses FormatReal's full form.
constexpr int kShownDigits = 4;

// An integer reads the same shown and copied.
TableCell Whole(std::int64_t value) {
    const std::string text = FormatInteger(value);
    return {text, text, static_cast<double>(value)};
}

// The sort value is the unrounded number, so sorting does not depend on the four-digit text.
TableCell Real(Extended value, const NumberStyle& style) {
    return {FormatSignificant(value, kShownDigits, style), FormatReal(value, style),
            static_cast<double>(value)};
}

// An open upper end gives "≥ first"; the lowest class, when it starts at 0 and covers more than
// one value, gives "≤ last"; a single value gives itself; any other "first à last". Example:
// 0..35, 36, 37..38, 64 open give "≤ 35", "36", "37 à 38", "≥ 64". A class sorts on its first
// value.
TableCell ClassValues(const FitClass& c, bool lowest) {
    std::string text;
    if (c.Last == kOpenEnd)
        text = Filled(Translated("≥ {first}"), {{"first", FormatInteger(c.First)}});
    else if (lowest && c.First == 0 && c.Last > 0)
        text = Filled(Translated("≤ {last}"), {{"last", FormatInteger(c.Last)}});
    else if (c.First == c.Last)
        text = FormatInteger(c.First);
    else
        text = Filled(Translated("{first} à {last}"),
                      {{"first", FormatInteger(c.First)}, {"last", FormatInteger(c.Last)}});
    return {text, text, static_cast<double>(c.First)};
}

void AppendLine(std::string& text, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) text += '\t';
        text += cells[i];
    }
    text += '\n';
}

// Rows go in the order given, so a sorted or filtered view copies as shown; an index past the rows
// is skipped rather than read.
void AppendPart(std::string& text, const TablePart& part, const std::vector<std::size_t>& order) {
    text += part.title + '\n';
    AppendLine(text, part.headers);
    for (const std::size_t i : order) {
        if (i >= part.rows.size()) continue;
        std::vector<std::string> cells;
        // A copy takes each cell's full text, not the rounded one the table shows.
        for (const TableCell& cell : part.rows[i]) cells.push_back(cell.full);
        AppendLine(text, cells);
    }
    text += part.summary + '\n';
}

// The indices 0 to rows − 1: the rows as built.
std::vector<std::size_t> Natural(const TablePart& part) {
    std::vector<std::size_t> order(part.rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}

void PartJson(Json& j, const TablePart& part) {
    j.Open('{').Field("name", part.name).Field("title", part.title);
    j.Key("headers").Open('[');
    for (const std::string& h : part.headers) j.Item(h);
    j.Close(']');
    j.Key("rows").Open('[');
    for (std::size_t r = 0; r < part.rows.size(); ++r) {
        // index is the row's place in rows, so the page can send back the order it shows as
        // FitTableText's orders.
        j.Open('{').Field("index", static_cast<int>(r)).Key("cells").Open('[');
        for (const TableCell& cell : part.rows[r])
            j.Open('{').Field("text", cell.shown).Real("value", cell.value).Close('}');
        j.Close(']').Close('}');
    }
    j.Close(']');
    j.Field("summary", part.summary).Close('}');
}

}  // namespace

// The part names stay fixed whatever the language; titles, headers and summaries are translated
// now, so a change of language needs a new table.
FitTable EmptyFitTable() {
    FitTable t;
    t.classes.name = "FitClassTable";
    t.classes.title = Translated("Classes du test du χ²");
    t.classes.headers = {Translated("classe"), Translated("tirages"), Translated("attendus"),
                         Translated("(O − E)² / E")};
    t.classes.summary = Translated(kNoRunSummary);
    t.values.name = "FitValueTable";
    t.values.title = Translated("Valeurs du tracé");
    t.values.headers = {Translated("valeur"), Translated("tirages"),  Translated("Poisson"),
                        Translated("Gauss"),  Translated("P(X = k)"), Translated("P(X ≤ k)")};
    t.values.summary = Translated(kNoRunSummary);
    return t;
}

FitTable MakeFitTable(const RunData& run, const NumberStyle& style) {
    const RunSummary& s = run.Summary;
    FitTable t = EmptyFitTable();
    const std::string mean = FormatReal(s.Mean, style);

    TablePart& classes = t.classes;
    classes.title = Filled(Translated("Classes du test du χ², loi de Poisson de moyenne {mean}"),
                           {{"mean", mean}});
    // The classes are counted with the run's own mean, not the asked λ.
    const std::vector<FitClassCount> counts = PoissonFitCounts(run.Histogram, s.N, s.Mean);
    std::int64_t observed = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const FitClassCount& c = counts[i];
        // Only the first class may be labelled "≤ last".
        classes.rows.push_back({ClassValues(c.Range, i == 0), Whole(c.Observed),
                                Real(c.Range.Expected, style), Real(c.Contribution, style)});
        observed += c.Observed;
    }
    // The fit line is the whole summary when there is no class, and its tail otherwise.
    const std::string fit = FitLine(FitPoisson(run.Histogram, s.N, s.Mean), style);
    const auto classCount = static_cast<std::int64_t>(counts.size());
    // TranslatedCount picks the singular or the plural text from classCount.
    classes.summary =
        counts.empty()
            ? fit
            : Filled(TranslatedCount("{classes} classe ; tirages : {draws} ; {fit}",
                                     "{classes} classes ; tirages : {draws} ; {fit}", classCount),
                     {{"classes", FormatInteger(classCount)},
                      {"draws", FormatInteger(observed)},
                      {"fit", fit}});

    TablePart& values = t.values;
    // An empty window gives no row: high below low.
    const std::optional<ValueSpan> window = PlotWindowOf(s);
    const std::int32_t low = window ? window->low : 0;
    // Without a window high = −1 is below low = 0, so the loop makes no row and the summary says
    // no value is plotted.
    const std::int32_t high = window ? window->high : -1;
    values.title = Filled(
        Translated("Valeurs du tracé ; P(X = k) et P(X ≤ k) : loi de Poisson de moyenne {mean}"),
        {{"mean", mean}});
    std::int64_t inWindow = 0;
    Extended cdf = 0;
    for (std::int32_t k = low; k <= high; ++k) {
        const Extended pmf = PoissonPmf(k, s.Mean);
        // Each P(X <= k) from the law costs an incomplete gamma function,
        // twenty times a P(X = k): take it every kCdfAnchorRows rows and add
        // the P(X = k) in between, which moves it by far less than the 15
        // digits it is written with.
        cdf = (k - low) % kCdfAnchorRows == 0 ? PoissonCdf(k, s.Mean)
                                              : std::min(Extended{1}, cdf + pmf);
        // The curves and the histogram are read at each k of the window, so they must already hold
        // the plotted run.
        values.rows.push_back({Whole(k), Whole(run.Histogram[k]), Real(run.PoissonCurve[k], style),
                               Real(run.GaussCurve[k], style), Real(pmf, style), Real(cdf, style)});
        // Only draws inside the window are counted, hence "sur {n}" in the summary.
        inWindow += run.Histogram[k];
    }
    values.summary = low <= high
                         ? Filled(Translated("valeurs {low} à {high} ; tirages : {draws} sur {n}"),
                                  {{"low", FormatInteger(low)},
                                   {"high", FormatInteger(high)},
                                   {"draws", FormatInteger(inWindow)},
                                   {"n", FormatInteger(s.N)}})
                         : Translated("aucune valeur tracée");
    return t;
}

// The texts around the table come first, then the two parts, classes before values.
std::string FitTableJson(const FitTable& table) {
    Json j;
    j.Open('{')
        .Field("heading", Translated(kFitTableHeading))
        .Field("note", Translated(kFitTableNote))
        .Field("copy", Translated(kCopyTable))
        .Field("copyTip", Translated(kCopyTableTip))
        .Field("close", Translated(kCloseTable));
    j.Key("parts").Open('[');
    PartJson(j, table.classes);
    PartJson(j, table.values);
    j.Close(']').Close('}');
    return j.Text();
}

std::string FitTableText(const FitTable& table) {
    // Without orders, every row of both parts is copied in its built order.
    return FitTableText(table, Natural(table.classes), Natural(table.values));
}

std::string FitTableText(const FitTable& table, const std::vector<std::size_t>& classOrder,
                         const std::vector<std::size_t>& valueOrder) {
    std::string text;
    AppendPart(text, table.classes, classOrder);
    // One empty line between the two parts.
    text += '\n';
    AppendPart(text, table.values, valueOrder);
    return text;
}

}  // namespace velmarine::present
