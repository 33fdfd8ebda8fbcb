// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/urn_view.h"

#include <memory>

#include "core/urn_sampler.h"
#include "present/json.h"
#include "present/texts.h"

namespace velmarine::present {

// An urn exists only after a draw: N and Lambda must both be positive and the summary must not
// come from loaded data. Before any run N is 0, so the result is false.
bool HasUrn(const RunSummary& summary) {
    return summary.N > 0 && summary.Lambda > 0 && !IsLoaded(summary);
}

std::string UrnMenuTip(const RunSummary& summary) {
    if (HasUrn(summary)) return Translated(kUrnMenuTip);
    // Loaded data is checked before "no run yet", so a summary from loaded data always gets
    // kNoUrnForData, whatever its N.
    return Translated(IsLoaded(summary) ? kNoUrnForData : kNoUrnBeforeRun);
}

// The slots are read back from the urn that BuildUrn fills for the same Lambda, so the bars show
// what the draw picked from rather than a recomputed distribution.
UrnView MakeUrnView(const RunSummary& summary) {
    UrnView view;
    // The explanation is set before the early return, so both the text and the JSON carry it with
    // or without a run.
    view.why = Translated(
        "Les cases d'une valeur k sont sa part de 64000, 64000·P(X = k), arrondie à l'entier le "
        "plus proche : une valeur dont la part est inférieure à une demi-case n'a aucune case et "
        "ne sort jamais.");
    // Without an urn, hasRun stays false, caption stays empty and bars stay empty. figures holds a
    // single line saying why, and UrnText and UrnJson rely on that state.
    if (!HasUrn(summary)) {
        view.figures = {IsLoaded(summary) ? Translated(kNoUrnForData) : Translated("aucun tirage")};
        view.description =
            Filled(Translated("{title} ; aucun tirage"), {{"title", Translated(kUrnChartTitle)}});
        return view;
    }
    view.hasRun = true;
    view.lambda = summary.Lambda;
    view.redraws = summary.UrnRedraws;
    view.caption = ImageCaption(summary.Lambda, summary.N, summary.Seed);

    // 260 KB: on the heap, once per description.
    const auto urn = std::make_unique<Urn>();
    // BuildUrn sets urn->m and the values in slot[1..m]; the code below reads slots from index 1
    // on.
    BuildUrn(summary.Lambda, *urn);
    view.filled = urn->m;
    // The slots rise in value, so the smallest value sits in slot 1 and the largest in slot m.
    view.first = urn->slot[1];
    view.last = urn->slot[urn->m];
    // The urn holds each value in one run of consecutive slots, smallest first.
    for (std::int32_t s = 1; s <= urn->m; ++s) {
        // Consecutive equal slots merge into one bar. If slots 1 to 3 hold 0 and slots 4 and 5
        // hold 1, this gives bars {0, 3} and {1, 2}.
        const std::int32_t k = urn->slot[s];
        if (view.bars.empty() || view.bars.back().value != k)
            view.bars.push_back({k, 0, ScaledProbability(k, summary.Lambda)});
        ++view.bars.back().slotCount;
    }

    // kSlotLast is the highest slot a pick can land on, so this line sets m against the range of
    // the pick.
    view.figures.push_back(
        Filled(Translated("Cases remplies : m = {m} ; le tirage pioche une case de 1 à {slots}"),
               {{"m", FormatInteger(view.filled)}, {"slots", FormatInteger(kSlotLast)}}));
    view.figures.push_back(
        Filled(Translated("Première valeur : {first} ; dernière : {last}"),
               {{"first", FormatInteger(view.first)}, {"last", FormatInteger(view.last)}}));
    // TranslatedCount picks the singular or plural sentence from redraws. The same number also
    // fills {count}.
    view.figures.push_back(
        Filled(TranslatedCount("{count} pioche est tombée au-delà de m et a été refaite (N = {n})",
                               "{count} pioches sont tombées au-delà de m et ont été refaites "
                               "(N = {n})",
                               view.redraws),
               {{"count", FormatInteger(view.redraws)}, {"n", FormatInteger(summary.N)}}));
    // The slots between m and 64000 are empty, and a pick there is drawn
    // again; filled slots past 64000 are never picked.
    if (view.filled < kSlotLast) {
        // The count of empty slots chooses the form. With m = 63998 the count is 2, which gives
        // "Les cases 63999 à 64000"; with m = 63999 the count is 1, which gives the singular
        // naming slot 64000.
        view.figures.push_back(Filled(
            TranslatedCount("La case {from} est vide : une pioche qui y tombe est refaite",
                            "Les cases {from} à 64000 sont vides : une pioche qui y tombe est "
                            "refaite",
                            kSlotLast - view.filled),
            {{"from", FormatInteger(view.filled + 1)}}));
    } else if (view.filled > kSlotLast) {
        // Here m exceeds the pick range. With m = 64003 the count is 3, and the plural names slots
        // 64001 to 64003 as filled but never picked.
        view.figures.push_back(
            Filled(TranslatedCount("La case {to} est remplie mais jamais piochée",
                                   "Les cases 64001 à {to} sont remplies mais jamais piochées",
                                   view.filled - kSlotLast),
                   {{"to", FormatInteger(view.filled)}}));
    }
    // The description is the chart's accessible text and reuses the caption, so a screen reader
    // hears which run the chart belongs to.
    view.description =
        Filled(Translated("{title}, avec 64000·P(X = k) ; valeurs {first} à {last} ; {caption}"),
               {{"title", Translated(kUrnChartTitle)},
                {"first", FormatInteger(view.first)},
                {"last", FormatInteger(view.last)},
                {"caption", view.caption}});
    return view;
}

std::string UrnText(const UrnView& urn, const NumberStyle& style) {
    std::string text;
    // The caption line is left out before any run, when MakeUrnView leaves the caption empty.
    if (!urn.caption.empty()) text += urn.caption + "\n";
    for (const std::string& line : urn.figures) text += line + "\n";
    text += urn.why + "\n";
    text += Translated("valeur\tcases\t64000·P\n");
    // Each row is value, slot count and share, separated by tabs. Without a run bars is empty, so
    // only the header follows the sentence.
    for (const UrnBar& bar : urn.bars) {
        text += FormatInteger(bar.value);
        text += '\t';
        text += FormatInteger(bar.slotCount);
        text += '\t';
        text += FormatReal(bar.share, style);
        text += '\n';
    }
    return text;
}

// The fields come out in the order the header documents. "values", "slots" and "shares" are
// parallel arrays, and index i of each describes bars[i].
std::string UrnJson(const UrnView& urn) {
    Json j;
    j.Open('{')
        .Field("heading", Translated(kUrnHeading))
        .Field("close", Translated(kCloseUrn))
        .Field("closeTip", Translated(kCloseUrnTip))
        .Field("chartTitle", Translated(kUrnChartTitle))
        .Field("valueAxis", Translated(kUrnValueAxis))
        .Field("slotsAxis", Translated(kUrnSlotsAxis))
        .Field("slotsName", Translated(kUrnSlotsName))
        .Field("shareName", Translated(kUrnShareName))
        .Field("slotsColour", HexText(kUrnSlotsColour))
        .Field("shareColour", HexText(kUrnShareColour))
        .Flag("hasRun", urn.hasRun)
        .Field("caption", urn.caption);
    j.Key("figures").Open('[');
    for (const std::string& line : urn.figures) j.Item(line);
    j.Close(']').Field("why", urn.why).Field("description", urn.description);
    j.Key("values").Open('[');
    for (const UrnBar& bar : urn.bars) j.WholeItem(bar.value);
    j.Close(']').Key("slots").Open('[');
    for (const UrnBar& bar : urn.bars) j.WholeItem(bar.slotCount);
    j.Close(']').Key("shares").Open('[');
    // The share is narrowed from Extended to double because the JSON writer takes real items as
    // double.
    for (const UrnBar& bar : urn.bars) j.RealItem(static_cast<double>(bar.share));
    j.Close(']').Close('}');
    return j.Text();
}

}  // namespace velmarine::present
