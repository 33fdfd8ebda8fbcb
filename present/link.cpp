// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/link.h"

#include <algorithm>
#include <iterator>

#include "present/binomial.h"
#include "present/calculator.h"
#include "present/catalogue.h"
#include "present/class_view.h"
#include "present/inputs.h"
#include "present/live_run.h"
#include "present/number_text.h"
#include "present/process.h"
#include "present/views.h"

namespace velmarine::present {
namespace {

// The range's bounds are clamped into the plot window when they are used;
// this keeps a hostile number from overflowing on the way there.
constexpr IntRange kBoundRange{-1'000'000'000, 1'000'000'000};
// The binomial's box raises n to λ when it reads it.
constexpr IntRange kBinomialRange{1, kBinomialLast};

// Unlike ClampInput, text that cannot be read gives nothing instead of the range's minimum, so
// ReadRunLink leaves that setting unset; "70000" against kPointsRange gives 60000, "abc" gives
// nothing.
std::optional<std::int32_t> Clamped(std::string_view text, IntRange range) {
    const std::optional<std::int64_t> value = ParseWholeNumber(text);
    if (!value) return std::nullopt;
    return ClampInput(value, range);
}

// Only these exact words count: "Oui", "true" or "2" give nothing, and the setting stays as it
// was.
std::optional<bool> YesOrNo(std::string_view text) {
    if (text == "oui" || text == "1") return true;
    if (text == "non" || text == "0") return false;
    return std::nullopt;
}

bool IsView(std::string_view text) { return views::ViewOfLink(text).has_value(); }

// Data as a link may hold it: a set's id, or data that ParseDataInput reads.
bool IsLinkData(std::string_view text) {
    // The length is checked first, so an overlong text is never parsed.
    return text.size() <= kLinkLongest && LinkDataSample(text).has_value();
}

// Keeps letters, digits, "-._~" (unreserved in a URL) and the bytes of also
// as they are; encodes every other byte as %XX.
std::string Encoded(std::string_view text, std::string_view also = {}) {
    // Each byte that is not kept becomes '%' and its two upper-case hex digits, high half first: a
    // space (0x20) gives "%20", and a two-byte UTF-8 letter gives two such triples.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                           (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' || b == '~' ||
                           also.find(c) != std::string_view::npos;
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

// The set of ids whose sample run holds: loaded as the set (its table,
// named by its title) and holding its counts.
const ClassicSet* LoadedSet(const RunData& run) {
    // Only data loaded from a table can be a set. Its name must equal the set's translated title.
    // The histogram must match the set's counts over the set's own length, and those counts must
    // add up to N.
    const RunSummary& s = run.Summary;
    if (s.From != RunSummary::Source::Table) return nullptr;
    for (const ClassicSet& set : ClassicSets()) {
        if (s.Name != Translated(set.title) || set.counts.size() > run.Histogram.size()) continue;
        std::int32_t n = 0;
        bool same = true;
        for (std::size_t k = 0; k < set.counts.size(); ++k) {
            same = same && run.Histogram[k] == set.counts[k];
            n += set.counts[k];
        }
        if (same && n == s.N) return &set;
    }
    return nullptr;
}

}  // namespace

// Pairs are read in order, each trimmed first, so a later pair with the same name overwrites an
// earlier one. A value that fails its reader leaves the field as it was.
RunLink ReadRunLink(const LinkParameters& parameters) {
    RunLink link;
    for (const auto& [name, rawValue] : parameters) {
        const std::string_view value = TrimSpaces(rawValue);
        if (name == "lambda") {
            if (auto v = Clamped(value, kLambdaRange)) link.lambda = v;
        } else if (name == "n") {
            if (auto v = Clamped(value, kPointsRange)) link.n = v;
        } else if (name == "graine") {
            if (auto v = ParseSeed(value)) link.seed = v;
        } else if (name == "trace") {
            if (auto v = YesOrNo(value)) link.autoPlot = v;
        } else if (name == "animation") {
            // The animation's range follows the item list: with five items it is 0..4, so "9"
            // gives 4.
            const IntRange items{0, static_cast<std::int32_t>(kAnimationSpeedItems.size()) - 1};
            if (auto v = Clamped(value, items)) link.animation = *v;
        } else if (name == "de") {
            if (auto v = Clamped(value, kBoundRange)) link.from = v;
        } else if (name == "a") {
            if (auto v = Clamped(value, kBoundRange)) link.to = v;
        } else if (name == "quantile") {
            // The text is kept as typed once it reads as a probability, so RunLinkFragment writes
            // it back unchanged.
            if (ParseProbability(value)) link.quantile = std::string(value);
        } else if (name == "binomiale") {
            if (auto v = Clamped(value, kBinomialRange)) link.binomial = v;
        } else if (name == "donnees") {
            if (IsLinkData(value)) link.data = std::string(value);
        } else if (name == "vue") {
            if (IsView(value)) link.view = std::string(value);
        } else if (name == "fenetre") {
            if (auto v = ParseWindowLength(value)) link.processQuarters = v;
        } else if (name == "classe") {
            if (auto v = ParseClassCode(value)) link.classCode = std::move(v);
        } else if (name == "eleve") {
            if (auto v = ParsePupilCount(value)) link.pupil = v;
        } else if (name == "eleves") {
            if (auto v = ParsePupilCount(value)) link.pupils = v;
        } else if (name == "intervalle") {
            if (ParseIntervalKind(value)) link.interval = std::string(value);
        } else if (name == "couleur") {
            if (ParseThinProbability(value)) link.processThin = std::string(TrimSpaces(value));
        } else if (name == "lang") {
            // An empty code means the language is not available, and the setting is ignored.
            const std::string_view code = AvailableLanguage(value);
            if (!code.empty()) link.language = std::string(code);
        } else if (name == "projecteur") {
            if (auto v = YesOrNo(value)) link.projector = *v;
        }
    }
    // A pupil's link draws with the pupil's own seed.
    if (link.classCode && link.pupil) link.seed = PupilSeed(*link.classCode, *link.pupil);
    return link;
}

// Pairs go out in a fixed order, with '&' before each but the first: lambda 49 and n 1000 give
// "lambda=49&n=1000". A negative bound keeps its '-', which is unreserved.
std::string RunLinkFragment(const RunLink& link) {
    std::string out;
    const auto add = [&out](std::string_view name, std::string_view value,
                            std::string_view also = {}) {
        if (!out.empty()) out += '&';
        out += name;
        out += '=';
        out += Encoded(value, also);
    };
    if (link.lambda) add("lambda", std::to_string(*link.lambda));
    if (link.n) add("n", std::to_string(*link.n));
    if (link.seed) add("graine", std::to_string(*link.seed));
    // A false flag is written as "non", so a link can turn plotting off and not only on.
    if (link.autoPlot) add("trace", *link.autoPlot ? "oui" : "non");
    if (link.animation) add("animation", std::to_string(*link.animation));
    if (link.from) add("de", std::to_string(*link.from));
    if (link.to) add("a", std::to_string(*link.to));
    if (link.quantile) add("quantile", *link.quantile);
    if (link.binomial) add("binomiale", std::to_string(*link.binomial));
    // A fragment holds ':' and ',' as they are: the data stays readable in
    // the address, and shorter.
    if (link.data) add("donnees", *link.data, ":,");
    if (link.view) add("vue", *link.view);
    // The window length as the process view's choice writes it, its decimal
    // a comma as in "couleur=0,3".
    if (link.processQuarters)
        add("fenetre", WindowLengthText(*link.processQuarters, NumberStyle{","}), ",");
    if (link.processThin) add("couleur", *link.processThin, ",");
    if (link.classCode) add("classe", *link.classCode);
    if (link.pupil) add("eleve", std::to_string(*link.pupil));
    if (link.pupils) add("eleves", std::to_string(*link.pupils));
    if (link.interval) add("intervalle", *link.interval);
    if (link.language) add("lang", *link.language);
    // The projector is written only when it is on; off is the default and needs no pair.
    if (link.projector) add("projecteur", "1");
    return out;
}

std::string DataInputOfLink(std::string_view data) {
    // Only digits, ':' and ',' are accepted, so a set's id (it holds letters) and the empty text
    // both give an empty result.
    const bool written = !data.empty() && std::all_of(data.begin(), data.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == ':' || c == ',';
    });
    if (!written) return {};
    // A table's rows are "value:count" between commas, a list's values are
    // between commas; ParseDataInput tells them apart, and refuses a mix.
    std::string text;
    text.reserve(data.size() + 1);
    for (const char c : data) {
        if (c == ',') {
            text += '\n';
        } else if (c == ':') {
            text += ';';
        } else {
            text += c;
        }
    }
    return text;
}

std::optional<DataSample> LinkDataSample(std::string_view data) {
    // The id is tried first, so text naming a set never reaches the parser.
    if (const ClassicSet* set = ClassicSetById(data)) return SampleOf(*set);
    const std::string text = DataInputOfLink(data);
    if (text.empty()) return std::nullopt;
    // When ParseDataInput refuses the text, the returned sample is empty, and so is the link's
    // data.
    DataParse parsed = ParseDataInput(text);
    return std::move(parsed.sample);
}

std::string LinkDataOf(const RunData& run, bool asTable) {
    const RunSummary& s = run.Summary;
    // A run drawn from λ, or loaded data holding no values, gives an empty text, which the caller
    // treats as no data.
    if (!IsLoaded(s) || s.N < 1) return {};
    if (const ClassicSet* set = LoadedSet(run)) return set->id;
    std::string out;
    const auto item = [&out](std::string text) {
        if (!out.empty()) out += ',';
        out += text;
    };
    // SampleList is read from index 1 to N, so the values come out in the order they were loaded.
    if (s.From == RunSummary::Source::List && !asTable) {
        for (std::int32_t i = 1; i <= s.N; ++i)
            item(std::to_string(run.SampleList[static_cast<std::size_t>(i)]));
        return out;
    }
    // A table lists only nonzero counts, from 0 up to kDataLargestValue: a histogram 2, 0, 1 gives
    // "0:2,2:1".
    for (std::size_t k = 0; k <= static_cast<std::size_t>(kDataLargestValue); ++k)
        if (run.Histogram[k] != 0) item(std::to_string(k) + ':' + std::to_string(run.Histogram[k]));
    return out;
}

ShownLink LinkOfShownRun(RunLink settings, const RunData& shown) {
    const RunSummary& r = shown.Summary;
    // Before any run the fragment is empty, and nothing is marked as left out.
    if (r.N == 0) return {};
    settings.data.reset();
    // A drawn run is replayed from its own λ, N and seed, which replace whatever the boxes held.
    if (!IsLoaded(r)) {
        settings.lambda = r.Lambda;
        settings.n = r.N;
        settings.seed = r.Seed;
        return {RunLinkFragment(settings), false};
    }
    // Loaded data is no run to replay: its data stands for λ, N and the seed.
    settings.lambda.reset();
    settings.n.reset();
    settings.seed.reset();
    // The list form is tried first, then the table form. The limit counts the whole fragment with
    // the other settings, so long data can fit with few settings and not with many. For data
    // loaded as a table, both tries give the same text.
    for (const bool asTable : {false, true}) {
        settings.data = LinkDataOf(shown, asTable);
        std::string fragment = RunLinkFragment(settings);
        if (fragment.size() <= kLinkLongest) return {std::move(fragment), false};
    }
    // When neither form fits, the data is dropped and the link keeps the other settings. The flag
    // tells the caller why the data is missing.
    settings.data.reset();
    return {RunLinkFragment(settings), true};
}

std::string LinkTooLongText() {
    // "{most}" is filled with kLinkLongest written as the number style writes integers.
    return Filled(Translated("les données sont trop longues pour tenir dans un lien "
                             "({most} caractères au plus)"),
                  {{"most", FormatInteger(static_cast<std::int64_t>(kLinkLongest))}});
}

}  // namespace velmarine::present
