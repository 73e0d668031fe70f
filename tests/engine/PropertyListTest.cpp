// Property-list dictionaries: well-formed files, and the broken ones a shipped text could turn into.
#include <gtest/gtest.h>

#include "engine/services/PropertyList.h"

using namespace engine;

namespace {

// The string leaves both the plist and its dict open, so a case built on it either adds the
// closing tags itself or stands for a text that was cut short.
const char* kHead = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
)";

struct Case {
    const char* name;
    std::string xml;
    // False does not imply that values is empty: the text cut inside its second string still
    // yields both pairs, with "tw" as far as it was read.
    bool complete;
    // Values are compared as text whatever their element: the integer 12 as "12" and the empty
    // true element as "true".
    ValueMap values;
};

TEST(PropertyList, ReadsWhatTheTextHolds) {
    // The pair after the array shows that skipping a nested value does not put later keys out of
    // step.
    const std::string full = std::string(kHead) +
                             "<key>a_0</key><string>첫 문단 &amp; &lt;b&gt;</string>\n"
                             "<key>a_1</key><string></string>\n"
                             "<key>n</key><integer>12</integer><key>yes</key><true/>\n"
                             "<key>list</key><array><string>x</string></array>\n"
                             "<key>after</key><string>z</string>\n"
                             "</dict></plist>\n";
    const Case cases[] = {
        {"well-formed, entities decoded, nested values left out",
         full,
         true,
         {{"a_0", "첫 문단 & <b>"}, {"a_1", ""}, {"n", "12"}, {"yes", "true"}, {"after", "z"}}},
        {"cut short: the pairs before the cut stay",
         std::string(kHead) + "<key>a_0</key><string>one</string>\n<key>a_1</key><string>tw",
         false,
         {{"a_0", "one"}, {"a_1", "tw"}}},
        {"not XML", "agree_content_0 = hello\n", false, {}},
        {"XML without a dictionary", "<plist><array/></plist>", false, {}},
        {"a key without a value, and a value without a key",
         std::string(kHead) +
             "<key>lonely</key><key>b</key><string>B</string><string>orphan</string></dict></plist>",
         true,
         {{"b", "B"}}},
        {"empty", "", false, {}},
    };
    for (const Case& c : cases) {
        PropertyListResult r = parsePropertyList(c.xml);
        EXPECT_EQ(r.complete, c.complete) << c.name;
        // Checked for incomplete results too, since a caller still gets the pairs that were read.
        EXPECT_EQ(r.values, c.values) << c.name;
    }
}

}  // namespace
