// SPDX-License-Identifier: GPL-3.0-or-later
// The form's table and its JSON.

#include "present/form.h"

#include <gtest/gtest.h>
#include <string>

#include "core/run_data.h"
#include "present/inputs.h"
#include "present/names.h"

using namespace velmarine;
using namespace velmarine::present;

// Checks sample label and accessible-name texts and the spin bounds in the form's table, then that
// FormJson gives one balanced JSON value naming each control.
TEST(Form, TableAndItsJson) {
    EXPECT_EQ(form::LabelText(Box::Mean), "moyenne experimentale");
    EXPECT_EQ(form::AccessibleName(Box::GeneratorLow), "Bornes du générateur de nb aléa.. (mini)");
    EXPECT_EQ(form::AccessibleName(Box::Std), "ect exp");
    // SpinEdit1's top is kValueLast and its bottom the points range's minimum, and SpinEdit2's top
    // is the λ range's maximum, so the window's spin boxes and the readers clamp alike.
    EXPECT_EQ(form::kSpinEdit1.maximum, kValueLast);
    EXPECT_EQ(form::kSpinEdit1.minimum, kPointsRange.minimum);
    EXPECT_EQ(form::kSpinEdit2.maximum, kLambdaRange.maximum);

    const std::string json = form::FormJson();
    // Balanced brackets outside strings, and every control by its name.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string.
            if (c == '\\') ++i;
            if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        ASSERT_GE(depth, 0) << i;
        // Depth back at zero before the last character would mean text before the first bracket, a
        // second top-level value, or trailing text.
        EXPECT_FALSE(depth == 0 && i + 1 < json.size()) << i;
    }
    EXPECT_EQ(depth, 0);
    // Each name is searched with its quotes, so "Edit1" cannot match inside "Edit14".
    for (const char* name :
         {"\"Edit1\"", "\"Edit14\"", "\"SpinEdit1\"", "\"SpinEdit2\"", "\"Button1Depart\"",
          "\"Button2Fin\"", "\"Button3Trace\"", "\"RadioGroup1\"", "\"SeedInput\"", "\"SeedShown\"",
          "\"Chart1\"", "\"Chart2\"", "\"Series7\"", "\"RangeFrom\"", "\"RangeTo\"",
          "\"QuantileInput\"", "\"LiveCount\"",
          "\"tip\":\"Nombre de valeurs à tirer, de 2 à 60000\"",
          "\"accessibleName\":\"Bornes "
          "autorisées du tracé (maxi)\""})
        EXPECT_NE(json.find(name), std::string::npos) << name;
    // The page finds the boxes by their keys.
    for (const char* key : {"\"key\":\"RunSeconds\"", "\"key\":\"PlotSeconds\""})
        EXPECT_NE(json.find(key), std::string::npos) << key;
}
