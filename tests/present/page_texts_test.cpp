// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own texts: its landmarks.

#include "present/page_texts.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "present/catalogue.h"
#include "present/form.h"

using namespace velmarine::present;

// Each control of the form's strip lies in one landmark, whatever new
// control the table gains; the charts, which follow, are a landmark of their own.
TEST(PageTexts, EveryControlOfTheStripInOneLandmark) {
    std::map<std::string, int> landmarksOf;
    for (const page::Landmark& l : page::Landmarks())
        for (const char* c : l.controls) ++landmarksOf[c];
    std::set<std::string> seen;
    for (const char* stop : form::kTabOrder) {
        std::string name = stop;
        // A radio group's items are one control.
        if (const auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
        if (!seen.insert(name).second) continue;
        // The charts are their own landmark; the binomial's box stands in Chart2's.
        if (name == "Chart1" || name == "Chart2" || name == form::kBinomialN.name) {
            EXPECT_FALSE(landmarksOf.contains(name)) << name;
            continue;
        }
        EXPECT_EQ(landmarksOf[name], 1) << name;
        landmarksOf.erase(name);
    }
    EXPECT_TRUE(landmarksOf.empty())
        << "a landmark names " << landmarksOf.begin()->first << ", which the form does not have";
}

TEST(PageTexts, LandmarksInTheJsonInTheLanguageInUse) {
    for (const auto& [code, inputs, charts] :
         {std::tuple{"fr", "Entrées", "Graphiques"}, std::tuple{"en", "Inputs", "Charts"}}) {
        SCOPED_TRACE(code);
        UseLanguage(code);
        const std::string json = page::PageTextsJson();
        EXPECT_NE(json.find(std::string(R"("landmarks":[{"name":"InputsRegion","label":")") +
                            inputs + R"(","controls":["SpinEdit1","SpinEdit2",)"),
                  std::string::npos)
            << json;
        EXPECT_NE(json.find(std::string(R"({"name":"charts","label":")") + charts +
                            R"(","controls":[]})"),
                  std::string::npos)
            << json;
    }
    UseLanguage("fr");
}
