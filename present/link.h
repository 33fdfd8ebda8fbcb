// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A link that replays a lesson: the page's address carries the run's inputs
// in its fragment, "#lambda=49&n=1000&graine=123456789&trace=oui", or the
// loaded data in place of a run, "#donnees=chevaux&trace=oui", with the
// calculator's range and quantile, the binomial's n and the view left open,
// so that whoever opens it gets the same figures. The face splits and
// decodes the fragment (the page with URLSearchParams, the command line with
// QUrlQuery); this reads the decoded pairs and writes the fragment back.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/run_data.h"
#include "present/data_input.h"

namespace velmarine::present {

// The longest fragment a link is made of, its loaded data included: past
// it a link could not be shared whole (a message, a chat, an old browser).
inline constexpr std::size_t kLinkLongest = 2000;

struct RunLink {
    std::optional<std::int32_t> lambda, n;  // clamped into their ranges
    std::optional<std::uint32_t> seed;
    std::optional<bool> autoPlot;          // "trace": oui / non
    std::optional<int> animation;          // the "Animation" item's index, 0..4
    std::optional<std::int32_t> from, to;  // the calculator's range
    std::optional<std::string> quantile;   // as ParseProbability reads it
    std::optional<std::int32_t> binomial;  // "binomiale": the binomial box's n, 1..10⁹
    // "donnees": loaded data, as LinkDataSample reads it: a classic set's id,
    // or the data written out (LinkDataOf).
    std::optional<std::string> data;
    std::optional<std::string> view;  // "vue": a view's link name (present/views.h)
    // The process view's settings: "fenetre", its window length in quarters
    // of a unit (as ParseWindowLength reads it), and "couleur", its p as
    // typed (as ParseThinProbability reads it).
    std::optional<std::int32_t> processQuarters;
    std::optional<std::string> processThin;
    // A class (present/class_view.h): "classe", its code as ParseClassCode
    // writes it; "eleve", a pupil's number, whose run the link opens with the
    // pupil's seed; "eleves", the number of pupils; "intervalle", exact or wald.
    std::optional<std::string> classCode;
    std::optional<std::int32_t> pupil, pupils;
    std::optional<std::string> interval;
    std::optional<std::string> language;  // a code of Languages()
    bool projector = false;

    friend bool operator==(const RunLink&, const RunLink&) = default;
};

using LinkParameters = std::vector<std::pair<std::string, std::string>>;

// The run a link describes. Out-of-range numbers are clamped as the spin
// boxes clamp them (the animation into 0..4; the range's bounds into
// -10⁹..10⁹, which the calculator keeps as typed, its line saying what lies
// outside the plot window; the binomial's n into 1..10⁹, the box raising it
// to λ); a value that cannot be read is ignored and the others still apply
// (data that LinkDataSample refuses, or longer than kLinkLongest, too);
// unknown names are ignored; for a name given twice, the last counts. A
// class code and a pupil's number give the seed, the pupil's (PupilSeed),
// whatever "graine" says.
RunLink ReadRunLink(const LinkParameters& parameters);

// The fragment's text without the "#": the pairs set, in the order above,
// with their values percent-encoded where needed (the data, digits, ':' and
// ',' only, is written as it is).
std::string RunLinkFragment(const RunLink& link);

// The text the data panel reads (ParseDataInput) for a link's data written
// out: a frequency table "0:109,1:65,2:22" becomes the rows "0;109", "1;65",
// "2;22", a list "3,0,1" the lines "3", "0", "1". Empty for anything holding
// another character than a digit, ':' or ',' (a classic set's id included).
std::string DataInputOfLink(std::string_view data);

// The sample of a link's data: the classic set of that id, or the data
// written out as ParseDataInput reads DataInputOfLink's text; nothing when
// it refuses it.
std::optional<DataSample> LinkDataSample(std::string_view data);

// Loaded data as a link writes it: a classic set, loaded as the set, by its
// id; a list of counts as its values in order, "3,0,1,…"; a frequency table
// as its rows of nonzero counts, "0:109,1:65,…". With asTable, a list is
// written as its frequency table too: the figures, the tally and the fit are
// the same, only Chart1's values in their order are lost (a table has none).
// Empty for a run.
std::string LinkDataOf(const RunData& run, bool asTable = false);

// The link of the lesson on screen: the settings (the page's boxes, read by
// ReadRunLink) with the shown run's λ, N and seed, or for loaded data its
// data in their place. A list too long for kLinkLongest is written as its
// table; data too long even so is left out, and dataLeftOut says it.
struct ShownLink {
    std::string fragment;  // without the "#"; empty before any run
    bool dataLeftOut = false;
};
ShownLink LinkOfShownRun(RunLink settings, const RunData& shown);

// Why "Copier le lien" copies nothing when the data is left out.
std::string LinkTooLongText();

}  // namespace velmarine::present
