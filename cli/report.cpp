// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report.h"

#include <array>
#include <vector>

#include "present/binomial.h"
#include "present/chart_looks.h"
#include "present/class_view.h"
#include "present/data_input.h"
#include "present/form.h"
#include "present/json.h"
#include "present/process.h"
#include "present/texts.h"
#include "present/urn_view.h"

namespace velmarine::cli {
namespace {

// A box as the window shows it: its object name, its label's text, its text.
struct BoxText {
    std::string name;
    std::string label;
    std::string text;
};

// A line under Chart2, by the object name the faces give it.
struct LineText {
    // A pointer rather than a copy, so the text it points to must outlive the parts; Gather fills
    // it only from present's line names and from string literals.
    const char* name;
    std::string text;
};

// Everything a report holds, gathered once and written in either format.
struct ReportParts {
    // Set from the run's summary, it decides three things: whether EstimateLine is added, whether
    // the tally is copied even without --tally, and whether JSON writes lambda and seed as null.
    bool loaded = false;
    std::int32_t lambda = 0;
    std::int32_t n = 0;
    std::uint32_t seed = 0;
    std::vector<BoxText> boxes;                // Edit1..Edit14, then SeedShown
    std::optional<BoxText> binomialBox;        // BinomialN, with --binomial
    std::vector<LineText> lines;               // FitLine, EstimateLine, BinomialLine, as they apply
    std::optional<std::string> values, tally;  // the charts' "Copier les données"
    std::optional<present::UrnView> urn;
    std::string urnText;
    std::optional<present::ProcessView> process;
};

// Gathers everything in the order both formats write it: boxes, then lines, then the optional
// parts. The binomial overlay is computed once here, and its points serve both BinomialLine and
// the tally's copy.
ReportParts Gather(const present::RunResult& result, const RunData& run, const Options& options,
                   const present::NumberStyle& style) {
    ReportParts parts;
    parts.loaded = IsLoaded(run.Summary);
    parts.lambda = result.lambda;
    parts.n = result.n;
    parts.seed = result.seed;
    // One entry per kAllBoxes member, in that order. Each takes its object name, its label and the
    // result's text for that box; SeedShown is appended after them.
    for (const present::Box box : present::kAllBoxes)
        parts.boxes.push_back({present::ObjectName(box), std::string(present::form::LabelText(box)),
                               result.boxes[box]});
    parts.boxes.push_back({present::form::kSeedShown.name,
                           present::Translated(present::form::kSeedShownLabel.text),
                           result.seedText});
    parts.lines.push_back({present::kFitLine, result.fitLine});
    if (parts.loaded) parts.lines.push_back({present::kEstimateLine, result.estimateLine});
    // When this gives nothing, there is no BinomialLine and no BinomialN box, and the tally is
    // copied without binomial points.
    const std::optional<present::BinomialOverlay> binomial =
        present::BinomialOverlayOf(run, options.binomial, style);
    if (binomial) {
        parts.lines.push_back({present::kBinomialLine, binomial->line});
        parts.binomialBox = BoxText{present::form::kBinomialN.name,
                                    present::Translated(present::form::kBinomialN.label),
                                    std::to_string(binomial->figures.n)};
    }
    // The pupil's lines need both the class code and the pupil number. The interval is worked from
    // the tally's sum over run.Summary.N values.
    if (options.classCode && options.pupil) {
        parts.lines.push_back(
            {"PupilCaption", present::PupilCaption(*options.classCode, *options.pupil)});
        parts.lines.push_back({"PupilInterval", present::PupilIntervalLine(
                                                    SumsOfTally(run.Histogram, run.Summary.N).sum,
                                                    run.Summary.N, style)});
    }
    if (options.values) parts.values = present::ValuesDataText(run);
    // Loaded data always gets its tally, which is why DataAndReport's reports hold it without
    // --tally.
    if (options.tally || parts.loaded)
        parts.tally = present::TallyDataText(run, style, binomial ? &binomial->points : nullptr);
    if (options.urn) {
        parts.urn = present::MakeUrnView(run.Summary);
        // The urn's text is made here, with the style, so that JsonOf can take its table rows from
        // the same lines the text format prints.
        parts.urnText = present::UrnText(*parts.urn, style);
    }
    if (options.process) {
        // The process view gets --window, --thin and --arrivals as given; Options sets their
        // defaults of 4 quarters, 0.5 and 100.
        present::ProcessSettings settings;
        settings.quarters = options.processQuarters;
        settings.thin = options.processThin;
        settings.shownArrivals = options.processArrivals;
        parts.process = present::MakeProcessView(run, settings, style);
    }
    return parts;
}

// Each part is let go once written, so that the text and the parts it was
// made from are not all held at once.
std::string TextOf(ReportParts parts, const present::NumberStyle& style) {
    std::string out;
    for (const BoxText& box : parts.boxes) {
        out += box.name;
        out += '\t';
        out += box.label;
        out += '\t';
        out += box.text;
        out += '\n';
    }
    for (const LineText& line : parts.lines) {
        out += line.text;
        out += '\n';
    }
    // Loops over pointers to the two optionals so each can be reset in place once appended; the
    // values come before the tally.
    for (std::optional<std::string>* part : {&parts.values, &parts.tally}) {
        if (!*part) continue;
        out += **part;
        part->reset();
    }
    if (parts.urn) out += parts.urnText;
    if (parts.process) out += present::ProcessText(*parts.process, style);
    return out;
}

// The lines of a text, each without its '\n'.
std::vector<std::string_view> LinesOf(std::string_view text) {
    // Splits text on '\n'. A trailing newline adds no empty last line, while an inner blank line
    // does: "a\n\nb\n" gives "a", "", "b". The views point into text, which must outlive them.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return lines;
}

// A line's tab-separated cells as a JSON array.
void Cells(present::Json& json, std::string_view line) {
    // A line with no tab gives a one-cell array. An empty line gives [""], and "x\t" gives
    // ["x",""], because the cell after the last tab is always written.
    json.Open('[');
    for (;;) {
        const std::size_t tab = line.find('\t');
        json.Item(line.substr(0, tab));
        if (tab == std::string_view::npos) break;
        line.remove_prefix(tab + 1);
    }
    json.Close(']');
}

// The header and the rows of a table's lines, from lines[first] on: "header"
// its columns, "rows" one array of cells a row, each cell the text the copy
// holds.
void TableFields(present::Json& json, const std::vector<std::string_view>& lines,
                 std::size_t first) {
    // When first is past the last line, header is [] and rows is [], since the loop starting at
    // first + 1 does not run either.
    json.Key("header");
    if (first < lines.size())
        Cells(json, lines[first]);
    else
        json.Open('[').Close(']');
    json.Key("rows").Open('[');
    for (std::size_t i = first + 1; i < lines.size(); ++i) Cells(json, lines[i]);
    json.Close(']');
}

// A chart's copied data: its caption line, then its header and rows.
void DataObject(present::Json& json, std::string_view key, std::string_view text) {
    const std::vector<std::string_view> lines = LinesOf(text);
    json.Key(key).Open('{').Field("caption", lines.empty() ? std::string_view{} : lines[0]);
    TableFields(json, lines, 1);
    json.Close('}');
}

void BoxObject(present::Json& json, const BoxText& box) {
    json.Key(box.name).Open('{').Field("label", box.label).Field("text", box.text).Close('}');
}

// Works for any fixed-size array of cells, so the arrival, window, gap and pupil rows share one
// writer whatever their widths.
template <std::size_t n>
void RowOf(present::Json& json, const std::array<std::string, n>& cells) {
    json.Open('[');
    for (const std::string& cell : cells) json.Item(cell);
    json.Close(']');
}

// The process: its lines by name, and each table's header and rows as the
// text format writes them.
void ProcessObject(present::Json& json, const present::ProcessView& view,
                   const present::NumberStyle& style) {
    // Unlike the urn, the process's rows are not parsed back from ProcessText. Each header is
    // split from its translated tab-joined string, and each row is built from the same cell
    // functions.
    json.Key("process").Open('{').Field("caption", view.caption);
    json.Field("settings", view.settingsLine).Field("note", view.loadedNote);
    json.Key("arrivals").Open('{').Key("header");
    Cells(json, present::Translated(present::kArrivalHeader));
    json.Key("rows").Open('[');
    for (const present::ProcessArrival& a : view.firstArrivals)
        RowOf(json, present::ArrivalCells(a, style));
    json.Close(']').Close('}');
    json.Field("colouredLine", view.colouredLine).Field("restLine", view.restLine);
    json.Key("windows").Open('{').Key("header");
    Cells(json, present::Translated(present::kWindowHeader));
    json.Key("rows").Open('[');
    // WindowCells gets the window's index j along with its count.
    for (std::size_t j = 0; j < view.windows.counts.size(); ++j)
        RowOf(json, present::WindowCells(j, view.windows.counts[j]));
    json.Close(']').Field("fitLine", view.windows.fitLine).Close('}');
    json.Key("gaps").Open('{').Key("header");
    Cells(json, present::Translated(present::kGapHeader));
    json.Key("rows").Open('[');
    for (const GapClass& g : view.gaps.Classes) RowOf(json, present::GapCells(g, style));
    json.Close(']').Field("fitLine", view.gapFitLine).Field("meanLine", view.meanGapLine);
    json.Close('}').Close('}');
}

// Keys come in a fixed order: loaded, lambda, n, seed, boxes, lines, then values, tally, urn and
// process when present. A null char pointer given to Field is how null is written.
std::string JsonOf(const ReportParts& parts, const present::NumberStyle& style) {
    present::Json json;
    json.Open('{').Flag("loaded", parts.loaded);
    // Loaded data has neither a requested mean nor a seed.
    if (parts.loaded)
        json.Field("lambda", static_cast<const char*>(nullptr));
    else
        json.Whole("lambda", parts.lambda);
    json.Whole("n", parts.n);
    if (parts.loaded)
        json.Field("seed", static_cast<const char*>(nullptr));
    else
        json.Whole("seed", parts.seed);
    json.Key("boxes").Open('{');
    for (const BoxText& box : parts.boxes) BoxObject(json, box);
    // BinomialN is written after SeedShown, inside the same "boxes" object.
    if (parts.binomialBox) BoxObject(json, *parts.binomialBox);
    json.Close('}').Key("lines").Open('{');
    // Each line is keyed by its name, so a pupil's run adds "PupilCaption" and "PupilInterval"
    // after the others.
    for (const LineText& line : parts.lines) json.Field(line.name, line.text);
    json.Close('}');
    if (parts.values) DataObject(json, "values", *parts.values);
    if (parts.tally) DataObject(json, "tally", *parts.tally);
    if (parts.urn) {
        const present::UrnView& urn = *parts.urn;
        json.Key("urn").Open('{').Field("caption", urn.caption).Key("figures").Open('[');
        for (const std::string& figure : urn.figures) json.Item(figure);
        json.Close(']').Field("why", urn.why);
        // The text's rows come after the caption, the figures and the sentence.
        const std::size_t header = (urn.caption.empty() ? 0 : 1) + urn.figures.size() + 1;
        TableFields(json, LinesOf(parts.urnText), header);
        json.Close('}');
    }
    if (parts.process) ProcessObject(json, *parts.process, style);
    json.Close('}');
    return json.Text() + "\n";
}

}  // namespace

std::string Report(const present::RunResult& result, const RunData& run, const Options& options,
                   const present::NumberStyle& style) {
    ReportParts parts = Gather(result, run, options, style);
    // JSON reads the parts in place, while text takes ownership so it can release the chart copies
    // as it goes.
    return options.format == Format::Json ? JsonOf(parts, style) : TextOf(std::move(parts), style);
}

std::string RunAndReport(const Options& options, const present::NumberStyle& style) {
    present::RunRequest request;
    request.lambda = options.lambda;
    request.n = options.n;
    request.seed = options.seed;
    // With both --class and --pupil, the pupil's seed replaces any --seed, so the run repeats that
    // pupil's draw.
    if (options.classCode && options.pupil)
        request.seed = PupilSeed(*options.classCode, *options.pupil);
    request.style = style;
    request.keepSeries = false;  // the report prints the run's tables, never the series
    // RunOnce fills the shared record, and Report then reads that same record, so result and run
    // always describe one run.
    RunData& run = TheRunData();
    const present::RunResult result = present::RunOnce(request, run);
    return Report(result, run, options, style);
}

std::string ClassAndReport(const Options& options, const present::NumberStyle& style) {
    ClassDraw draw(*options.classCode, options.classPupils, options.lambda, options.n);
    // Step is called with 2^24 = 16,777,216 each time until it returns false; only then is the
    // draw read by MakeClassView.
    while (draw.Step(std::int64_t{1} << 24)) {
    }
    const present::ClassView view =
        present::MakeClassView(draw, *options.classCode, options.classInterval, style);
    // The text format returns the class view's own text; JSON rebuilds the table from the header
    // string and each row's cells.
    if (options.format == Format::Text) return present::ClassText(view);
    present::Json json;
    json.Open('{').Key("class").Open('{').Field("caption", view.caption);
    json.Key("header");
    Cells(json, present::Translated(present::kClassHeader));
    json.Key("rows").Open('[');
    for (const present::PupilRow& row : view.rows) RowOf(json, row.cells);
    json.Close(']');
    json.Field("meansLine", view.meansLine)
        .Field("coverageLine", view.coverageLine)
        .Field("fitLine", view.fitLine)
        .Close('}')
        .Close('}');
    return json.Text() + "\n";
}

std::optional<std::string> DataAndReport(const Options& options, std::string_view text,
                                         const present::NumberStyle& style, std::string& error) {
    present::DataSample sample;
    // --data-set wins over --data: with it, text is never parsed.
    if (options.dataSet) {
        sample = present::SampleOf(*present::ClassicSetById(*options.dataSet));
    } else {
        present::DataParse parsed = present::ParseDataInput(text);
        // A refused input leaves run untouched and returns nothing, with the parser's message in
        // error; on success, error is not written.
        if (!parsed.sample) {
            error = parsed.error;
            return std::nullopt;
        }
        sample = std::move(*parsed.sample);
    }
    RunData& run = TheRunData();
    // LoadOnce marks the record as loaded, so the report has null lambda and seed, an EstimateLine
    // and the tally.
    const present::RunResult result = present::LoadOnce(sample, style, run);
    return Report(result, run, options, style);
}

}  // namespace velmarine::cli
