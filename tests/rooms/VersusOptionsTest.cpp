/*
 * Checks how command-line words become a versus opponent and a room server address. Rows of the
 * first test pass through two stages: parseOptions accepts or refuses the whole line, then
 * VersusHost::parseChoice turns the words kept from --versus into a kind, code and level. The
 * second test calls parseRoomsAddress directly.
 */
#include <gtest/gtest.h>

#include "desktop/Options.h"
#include "host/RoomClient.h"
#include "host/VersusHost.h"

namespace {

TEST(VersusOptions, TheCommandLineNamesTheOpponentAndTheServer) {
    const struct {
        std::vector<std::string> args;
        // When false, the row ends after the error check and the fields below are not compared.
        bool ok;
        VersusHost::Choice::Kind kind;
        // Expected without separators and in capitals: 7kq-2m9x must come out as 7KQ2M9X.
        std::string code;
        // Compared for Computer rows only; with no number given the level must be 2.
        int level;
        std::string rooms;
    } cases[] = {
        {{"--versus"}, true, VersusHost::Choice::Quick, "", 2, ""},
        {{"--versus", "--rooms", "example.org:9000"},
         true,
         VersusHost::Choice::Quick,
         "",
         2,
         "example.org:9000"},
        {{"--versus", "new"}, true, VersusHost::Choice::NewPrivate, "", 2, ""},
        {{"--versus", "7kq-2m9x", "--rooms", "10.0.0.2"},
         true,
         VersusHost::Choice::Code,
         "7KQ2M9X",
         2,
         "10.0.0.2"},
        {{"--versus", "computer"}, true, VersusHost::Choice::Computer, "", 2, ""},
        {{"--versus", "computer", "5"}, true, VersusHost::Choice::Computer, "", 5, ""},
        {{"--versus", "computer", "6"}, false, {}, "", 0, ""},
        {{"--versus", "computer", "x"}, false, {}, "", 0, ""},
        {{"--versus", "ABC"}, false, {}, "", 0, ""},
        {{"--versus", "new", "new"}, false, {}, "", 0, ""},
        {{"--rooms", "host:0"}, false, {}, "", 0, ""},
        {{"--rooms", "host:70000"}, false, {}, "", 0, ""},
        {{"--rooms", ":7797"}, false, {}, "", 0, ""},
        {{"--rooms"}, false, {}, "", 0, ""},
    };
    for (auto& c : cases) {
        std::string all, error;
        for (auto& a : c.args) all += a + " ";
        auto parsed = parseOptions(c.args, error);
        auto o = parsed ? std::optional<Options>(parsed->options) : std::nullopt;
        ASSERT_EQ(bool(o), c.ok) << all << error;
        // A bad choice such as ABC must already be refused here, with a message, so parseChoice
        // below sees accepted words only.
        if (!o) {
            EXPECT_FALSE(error.empty()) << all;
            continue;
        }
        EXPECT_EQ(o->rooms, c.rooms) << all;
        ASSERT_TRUE(o->versus) << all;
        std::string why;
        auto choice = VersusHost::parseChoice(*o->versus, why);
        ASSERT_TRUE(choice) << all;
        EXPECT_EQ(choice->kind, c.kind) << all;
        EXPECT_EQ(choice->code, c.code) << all;
        if (c.kind == VersusHost::Choice::Computer) {
            EXPECT_EQ(choice->level, c.level) << all;
        }
    }
}

TEST(VersusOptions, RoomsAddressesTakeTheDefaultPort) {
    std::string host;
    uint16_t port = 0;
    ASSERT_TRUE(parseRoomsAddress("localhost", host, port));
    EXPECT_EQ(host, "localhost");
    EXPECT_EQ(port, rooms::kDefaultPort);
    ASSERT_TRUE(parseRoomsAddress("127.0.0.1:4000", host, port));
    EXPECT_EQ(host, "127.0.0.1");
    EXPECT_EQ(port, 4000);
    EXPECT_FALSE(parseRoomsAddress("", host, port));
    // The port must be a number to its end: reading just the leading digit of 4x would wrongly
    // give port 4.
    EXPECT_FALSE(parseRoomsAddress("h:4x", host, port));
}

}  // namespace
