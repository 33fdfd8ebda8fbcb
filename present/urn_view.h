// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The urn of the last run, shown: how many slots each value holds against
// its share 64000 * P(X = k), the filled slot count m, the first and last
// value, and how many picks the run drew again. The slots are the urn's own,
// built by the core's BuildUrn, not worked out again here.

#include <cstdint>
#include <string>
#include <vector>

#include "core/extended.h"
#include "core/run_data.h"
#include "present/catalogue.h"
#include "present/chart_looks.h"
#include "present/number_text.h"

namespace velmarine::present {

struct UrnBar {
    std::int32_t value = 0;
    // Slots of the urn holding value (not "slots": Qt defines it as a macro).
    std::int32_t slotCount = 0;
    Extended share = 0;  // 64000 * P(X = value), which the slots round
};

struct UrnView {
    bool hasRun = false;
    std::int32_t lambda = 0;
    std::int32_t filled = 0;  // m
    std::int32_t first = 0;   // the value in slot 1
    std::int32_t last = 0;    // the value in slot m
    std::int64_t redraws = 0;
    std::vector<UrnBar> bars;  // every value in the urn, smallest first

    std::string caption;               // the run's caption; empty before any run
    std::vector<std::string> figures;  // m, first and last, redraws, unused slots
    std::string why;                   // why a value has the slots it has
    std::string description;           // the chart's accessible description
};

// Whether the run has an urn to show: a finished draw, not loaded data.
bool HasUrn(const RunSummary& summary);
// The tip of "Urne…" (kOpenUrn): what it shows when HasUrn, else why it is
// greyed, before any run or for loaded data.
std::string UrnMenuTip(const RunSummary& summary);
// The urn of the finished run that summary describes (its Lambda, N, Seed and
// UrnRedraws); without one, no bar and the figures say why: before any run
// (N = 0) or for loaded data.
UrnView MakeUrnView(const RunSummary& summary);

// The urn as text, for the command line: the run's caption, the figures, the
// sentence, then the header "valeur\tcases\t64000·P" and one row a value:
// whole numbers, then the share as the result boxes write reals. Each line
// ends with '\n'.
std::string UrnText(const UrnView& urn, const NumberStyle& style);

// The urn as one JSON object for the page, UTF-8:
// {"heading","close","closeTip","chartTitle","valueAxis","slotsAxis","slotsName","shareName",
//  "slotsColour","shareColour","hasRun","caption","figures":[...],"why","description",
//  "values":[...],"slots":[...],"shares":[...]}
std::string UrnJson(const UrnView& urn);

// The texts and looks around the urn, written once for both faces.
inline constexpr const char* kUrnHeading = ToTranslate("Urne du tirage");
inline constexpr const char* kUrnChartTitle = ToTranslate("Cases de l'urne par valeur");
inline constexpr const char* kUrnValueAxis = ToTranslate("valeur k");
inline constexpr const char* kUrnSlotsAxis = ToTranslate("cases");
inline constexpr const char* kUrnSlotsName = ToTranslate("cases de l'urne");
inline constexpr const char* kUrnShareName = ToTranslate("64000·P(X = k)");
inline constexpr const char* kCloseUrn = ToTranslate("Fermer l'urne");
inline constexpr const char* kCloseUrnTip = ToTranslate("Ferme l'urne (Échap)");
inline constexpr const char* kUrnMenuTip =
    ToTranslate("Montre l'urne du dernier tirage : les cases de chaque valeur et sa part de 64000");
inline constexpr const char* kNoUrnBeforeRun =
    ToTranslate("Aucun tirage : l'urne est celle du dernier tirage, après « Depart »");
inline constexpr const char* kNoUrnForData = ToTranslate(
    "Des données chargées ne sont tirées d'aucune urne : l'urne revient au prochain « Depart »");
inline constexpr Colour kUrnSlotsColour{255, 0, 0};
inline constexpr Colour kUrnShareColour{0, 0, 255};

}  // namespace velmarine::present
