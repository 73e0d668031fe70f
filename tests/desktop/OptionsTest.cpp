// The command line: which values each option takes.
#include <gtest/gtest.h>

#include "desktop/Options.h"

namespace {

TEST(Options, LangTakesAnyIntegerAndNothingElse) {
    struct Case {
        const char* value;
        bool ok;
        int lang;
    };
    const Case cases[] = {
        {"1", true, 1},
        {"0", true, 0},
        {"-1", true, -1},
        {"15", true, 15},
        {"16", true, 16},
        {"-7", true, -7},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"ko", false, 0},
        {"3x", false, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        auto o = parseOptions({"--lang", c.value}, error);
        ASSERT_EQ(o.has_value(), c.ok) << c.value << ": " << error;
        if (c.ok) {
            EXPECT_EQ(o->lang, c.lang) << c.value;
        } else {
            EXPECT_NE(error.find("--lang"), std::string::npos) << c.value;
        }
    }
}

}  // namespace
