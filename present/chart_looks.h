// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the eight series look, the lines under the tally chart's title, and the
// charts' menu: one table that the window and the page both draw from.

#include <array>
#include <cstdint>
#include <string>

#include "present/catalogue.h"
#include "present/names.h"

namespace velmarine::present {

struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};
// "#rrggbb".
std::string HexText(Colour colour);

inline constexpr Colour kRed{255, 0, 0};
inline constexpr Colour kBlue{0, 0, 255};
inline constexpr Colour kLime{0, 255, 0};
inline constexpr Colour kYellow{255, 255, 0};
inline constexpr Colour kPurple{150, 0, 170};
// The colour every tally point carries, red 1: the hatch lines of the bars.
inline constexpr Colour kHatchColour{1, 0, 0};
// One hatch line every eight pixels, the usual spacing of a hatch pattern.
inline constexpr int kHatchSpacing = 8;

enum class SeriesKind { Points, Line, Bars, Area };
enum class MarkerShape { None, Circle, Square };

struct SeriesLook {
    Series series;
    const char* chart;  // "Chart1" or "Chart2"
    SeriesKind kind;
    Colour stroke;       // line, outline of bars and markers
    bool stroked;        // false: markers without outline
    double strokeWidth;  // pixels
    Colour fill;         // markers, area; bars under their hatch
    MarkerShape marker;
    int markerSize;          // pixels across
    double barWidth;         // in values, for bars
    const char* legendName;  // empty for Series1
    bool inLegend;
};

// Series1..Series8, in order.
extern const std::array<SeriesLook, kSeriesCount> kSeriesLooks;
const SeriesLook& LookOf(Series series);

// The lines under the tally chart's title, top to bottom, by object name.
// The estimate line shows only for loaded data.
inline constexpr const char* kFitLine = "FitLine";
inline constexpr const char* kEstimateLine = "EstimateLine";
inline constexpr const char* kRangeLine = "RangeLine";
inline constexpr const char* kQuantileLine = "QuantileLine";
inline constexpr const char* kBinomialLine = "BinomialLine";
inline constexpr std::array<const char*, 5> kChartLines = {kFitLine, kEstimateLine, kRangeLine,
                                                           kQuantileLine, kBinomialLine};

// A chart's menu, in order; the table's entry and the page's "Écouter" only
// on the tally chart, after a separator.
struct MenuEntry {
    const char* name;
    const char* text;
};
inline constexpr MenuEntry kCopyImage{"CopyImage", ToTranslate("Copier l'image")};
inline constexpr MenuEntry kCopyData{"CopyData", ToTranslate("Copier les données")};
// The page's own: its address with the fragment of the run on screen
// (present/link.h); the window, which has no address, leaves it out.
inline constexpr MenuEntry kCopyLink{"CopyLink", ToTranslate("Copier le lien")};
inline constexpr MenuEntry kSaveImage{"SaveImage", ToTranslate("Enregistrer l'image…")};
inline constexpr MenuEntry kOpenTable{"OpenTable", ToTranslate("Tableau…")};
// The urn of the last run (present/urn_view.h); the tally chart's own, after the table.
inline constexpr MenuEntry kOpenUrn{"OpenUrn", ToTranslate("Urne…")};
// The page plays the histogram as tones; the tally chart's own, after the urn.
inline constexpr MenuEntry kListen{"Listen", ToTranslate("Écouter")};
// The Poisson process behind the run (present/process_picture.h): the values
// chart's own, after a separator, as the values are the process's counts.
inline constexpr MenuEntry kOpenProcess{"OpenProcess", ToTranslate("Processus…")};
// The class that draws together (present/class_view.h): the values chart's
// own, after the process.
inline constexpr MenuEntry kOpenClass{"OpenClass", ToTranslate("Classe…")};
inline constexpr std::array<MenuEntry, 9> kChartMenu = {kCopyImage, kCopyData,    kCopyLink,
                                                        kSaveImage, kOpenTable,   kOpenUrn,
                                                        kListen,    kOpenProcess, kOpenClass};
// The title of the save dialog and of its failure.
inline constexpr const char* kSaveImageTitle = ToTranslate("Enregistrer l'image");

// The name a saved picture is offered under, without its suffix.
inline constexpr const char* kValuesFileName = ToTranslate("velmarine-valeurs");
inline constexpr const char* kTallyFileName = ToTranslate("velmarine-diagramme");

}  // namespace velmarine::present
