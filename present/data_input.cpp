// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/data_input.h"

#include <algorithm>

#include "core/run_statistics.h"
#include "present/catalogue.h"
#include "present/inputs.h"
#include "present/plot_window.h"

namespace velmarine::present {
namespace {

// Four significant digits, as the tips: the interval's width is far wider.
constexpr int kEstimateDigits = 4;
// A refused field is quoted up to this many bytes, so that a pasted page
// does not become the message.
constexpr std::size_t kQuotedBytes = 24;

// Example: in a 30-byte text where byte 24 continues a two-byte letter begun at byte 23, end steps
// back to 23, the letter is left out whole and "…" marks the cut.
std::string Quoted(std::string_view text) {
    if (text.size() <= kQuotedBytes) return std::string(text);
    std::size_t end = kQuotedBytes;
    // Never cut a UTF-8 sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "…";
}

// Only the message is kept; the sample stays empty.
DataParse Refused(std::string error) { return DataParse{std::nullopt, std::move(error)}; }

std::string NotACount(std::int64_t line, std::string_view field) {
    return Filled(Translated("ligne {line} : « {text} » n'est pas un nombre entier ≥ 0"),
                  {{"line", FormatInteger(line)}, {"text", Quoted(field)}});
}

// A count as written: decimal digits 0..9 only, at most the saturating
// value; nothing for anything else.
std::optional<std::int64_t> ReadCount(std::string_view field) {
    // An empty field, as in "3;" or ";5", is not a count.
    if (field.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        // Capping after each digit keeps value * 10 within int64 for any number of digits, and the
        // cap is far above kDataLargestValue and kDataMostValues, so a huge field is refused by
        // those checks rather than wrapping.
        value = std::min<std::int64_t>(value * 10 + (c - '0'), 1'000'000'000);
    }
    return value;
}

}  // namespace

DataParse ParseDataInput(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    DataSample sample;
    // The tally starts with room for every allowed value and is cut to the largest value seen once
    // all lines are read.
    sample.counts.assign(static_cast<std::size_t>(kDataLargestValue) + 1, 0);
    // Unset until the first non-blank line, which fixes whether the whole input is a list or a
    // table.
    std::optional<bool> listed;
    std::int64_t line = 0;
    std::int64_t total = 0;
    std::int32_t largest = -1;
    // at goes up to text.size() inclusive, so the last line is read even without a final '\n'; a
    // final '\n' only adds an empty row, which is skipped.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view row = text.substr(at, end - at);
        at = end + 1;
        // Blank lines are counted too, so a message's line number matches the line as an editor
        // shows it.
        ++line;
        if (row.ends_with('\r')) row.remove_suffix(1);
        row = TrimSpaces(row);
        if (row.empty()) continue;
        // The first tab, ";" or "," splits a row; all after it must be one count, so "3;4;5" is
        // refused because "4;5" is not a count.
        const std::size_t separator = row.find_first_of("\t;,");
        const bool isRow = separator != std::string_view::npos;
        // A list followed by a row, or a table followed by a lone value: the line's form differs
        // from the first line's.
        if (listed && *listed == isRow)
            return Refused(Filled(Translated("ligne {line} : une liste et un tableau d'effectifs "
                                             "mêlés ; une seule forme par saisie"),
                                  {{"line", FormatInteger(line)}}));
        listed = !isRow;
        const std::string_view valueField = isRow ? TrimSpaces(row.substr(0, separator)) : row;
        const std::optional<std::int64_t> value = ReadCount(valueField);
        if (!value) return Refused(NotACount(line, valueField));
        // A list line stands for one value.
        std::int64_t count = 1;
        if (isRow) {
            const std::string_view countField = TrimSpaces(row.substr(separator + 1));
            const std::optional<std::int64_t> c = ReadCount(countField);
            if (!c) return Refused(NotACount(line, countField));
            count = *c;
        }
        // Tested after both fields are read, so a bad count on the line is reported before an
        // out-of-range value.
        if (*value > kDataLargestValue)
            return Refused(Filled(Translated("ligne {line} : la valeur {value} dépasse {largest}"),
                                  {{"line", FormatInteger(line)},
                                   {"value", Quoted(valueField)},
                                   {"largest", FormatInteger(kDataLargestValue)}}));
        // The total is tested before the tally grows, so each count cast to int32 below is at most
        // kDataMostValues.
        total += count;
        if (total > kDataMostValues)
            return Refused(
                Filled(Translated("ligne {line} : plus de {most} valeurs en tout ; N "
                                  "est au plus {most}"),
                       {{"line", FormatInteger(line)}, {"most", FormatInteger(kDataMostValues)}}));
        const auto v = static_cast<std::int32_t>(*value);
        sample.counts[static_cast<std::size_t>(v)] += static_cast<std::int32_t>(count);
        // A row with count 0 adds nothing and does not widen the tally: "7;0" alone leaves total 0
        // and is refused.
        if (count > 0) largest = std::max(largest, v);
        if (!isRow) sample.values.push_back(v);
    }
    if (total == 0)
        return Refused(Translated(
            "aucune valeur : une valeur par ligne, ou des lignes « valeur ; effectif »"));
    // total above 0 means some count was positive, so largest is at least 0 here.
    sample.counts.resize(static_cast<std::size_t>(largest) + 1);
    sample.listed = listed.value_or(false);
    sample.n = static_cast<std::int32_t>(total);
    return DataParse{std::move(sample), {}};
}

const std::vector<ClassicSet>& ClassicSets() {
    // Each set's counts are by value from 0: for "chevaux", 109 corps-years without a death, 65
    // with one, and so on, summing to 200, the N the sample gets.
    static const std::vector<ClassicSet> sets = {
        {"chevaux",
         ToTranslate("Ruades de cheval (Bortkiewicz, 1898)"),
         ToTranslate("morts par ruade de cheval par corps d'armée prussien et par an, "
                     "200 corps-années"),
         {109, 65, 22, 3, 1}},
        {"particules",
         ToTranslate("Particules α (Rutherford et Geiger, 1910)"),
         ToTranslate("scintillations en 2608 intervalles de 7,5 s"),
         {57, 203, 383, 525, 532, 408, 273, 139, 45, 27, 10, 4, 0, 1, 1}},
        {"bombes",
         ToTranslate("Bombes V-1 sur le sud de Londres (Clarke, 1946)"),
         ToTranslate("impacts dans 576 carrés de ¼ km², 537 en tout ; la source compte le "
                     "dernier carré « 5 ou plus », il en a reçu 7"),
         {229, 211, 93, 35, 7, 0, 0, 1}},
    };
    return sets;
}

const ClassicSet* ClassicSetById(std::string_view id) {
    // A linear search; the pointer it returns stays valid because the vector is a function-local
    // static.
    for (const ClassicSet& set : ClassicSets())
        if (id == set.id) return &set;
    return nullptr;
}

DataSample SampleOf(const ClassicSet& set) {
    DataSample sample;
    // A classic set is a frequency table: listed stays false and values stays empty.
    sample.counts = set.counts;
    for (const std::int32_t c : set.counts) sample.n += c;
    sample.name = Translated(set.title);
    return sample;
}

void LoadSample(RunData& run, const DataSample& sample) {
    RunSummary& s = run.Summary;
    s.N = sample.n;
    s.Seed = 0;
    s.UrnRedraws = 0;
    s.From = sample.listed ? RunSummary::Source::List : RunSummary::Source::Table;
    s.Name = sample.name;
    // The histogram is zeroed up to kClearedLast first, so counts an earlier run left above the
    // sample's largest value do not remain.
    std::fill(run.Histogram.begin(), run.Histogram.begin() + kClearedLast + 1, 0);
    // Values above kValueLast are not copied; ParseDataInput never produces them.
    for (std::size_t k = 0; k < sample.counts.size() && k <= kValueLast; ++k)
        run.Histogram[k] = sample.counts[k];
    // A list's values in order; a table leaves Chart1 empty (LastRankOf).
    std::int32_t i = 0;
    // SampleList is filled from index 1, with at most kValueLast values; any further values are
    // dropped.
    if (sample.listed)
        for (const std::int32_t v : sample.values)
            if (i < kValueLast) run.SampleList[++i] = v;
}

std::string EstimateLine(const RunData& run, const NumberStyle& style) {
    const RunSummary& s = run.Summary;
    // A run (IsLoaded false) has no estimate line, nor does a sample without values.
    if (!IsLoaded(s) || s.N < 1) return {};
    // The interval comes from the sum of the values as read from the histogram, while the shown
    // mean is the stored s.Mean.
    const SampleSums sums = SumsOfTally(run.Histogram, s.N);
    const MeanInterval interval = PoissonMeanInterval(sums.sum, s.N);
    return Filled(Translated("λ̂ = {mean} ; IC 95 % [{low} ; {high}]"),
                  {{"mean", FormatSignificant(s.Mean, kEstimateDigits, style)},
                   {"low", FormatSignificant(interval.Low, kEstimateDigits, style)},
                   {"high", FormatSignificant(interval.High, kEstimateDigits, style)}});
}

std::string DataCaption(const RunSummary& s) {
    // Pasted or opened data has no name of its own; a picture still says
    // what it shows, in the language of the moment.
    const std::string name = s.Name.empty() ? std::string(Translated("données chargées")) : s.Name;
    return Filled(Translated("{name} ; N = {n}"), {{"name", name}, {"n", FormatInteger(s.N)}});
}

}  // namespace velmarine::present
