// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/views.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

#include "present/form.h"

namespace velmarine::present::views {
namespace {

// Every view can be found, opened from a link when it has a link name and
// closed when it is a panel: a view missing one of them would be a view a
// face cannot render generically.
TEST(Views, EveryViewIsWhole) {
    std::set<std::string> names;
    for (const View& v : Views()) {
        SCOPED_TRACE(v.name);
        EXPECT_TRUE(names.insert(v.name).second);
        EXPECT_NE(std::string(v.title), "");
        if (v.slot == Slot::ChartRow) {
            EXPECT_NE(v.chart, nullptr);
            EXPECT_EQ(v.close, nullptr);
        } else {
            EXPECT_NE(v.close, nullptr);
            EXPECT_TRUE(names.insert(v.closeName).second);
        }
        if (v.link) {
            const std::optional<ViewId> id = ViewOfLink(v.link);
            ASSERT_TRUE(id.has_value());
            EXPECT_EQ(&ViewOf(*id), &v);
        }
        for (const Control& c : v.controls) EXPECT_TRUE(names.insert(c.name).second) << c.name;
        for (const char* line : v.lines) EXPECT_TRUE(names.insert(line).second) << line;
    }
    EXPECT_FALSE(ViewOfLink("").has_value());
    EXPECT_FALSE(ViewOfLink("Urne").has_value());
}

// The flowing strip holds every tab stop of the strip once, so that no
// control is left out of the narrow page or shown twice.
TEST(Views, StripFlowHoldsEveryControlOnce) {
    std::multiset<std::string> flowed;
    for (const auto& line : StripFlow())
        for (std::string_view name : line) flowed.insert(std::string(name));
    for (const char* stop : form::kTabOrder) {
        std::string name = stop;
        if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
        if (name.rfind("Chart", 0) == 0 || name == "BinomialN") continue;
        EXPECT_EQ(flowed.count(name), 1u) << name;
    }
    for (const char* pageOnly : {"HelpButton", "LanguageChoice", "ProjectorChoice"})
        EXPECT_EQ(flowed.count(pageOnly), 1u) << pageOnly;
    // Reading order: a row of the designed form before the next, then left to right.
    EXPECT_LT(FlowOrder(800, 12), FlowOrder(0, 32));
    EXPECT_LT(FlowOrder(130, 54), FlowOrder(221, 55));
}

}  // namespace
}  // namespace velmarine::present::views
