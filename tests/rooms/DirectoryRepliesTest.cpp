/*
 * Feeds hand-built Redis replies and inbox lines to the functions that turn them into directory
 * events, with no server involved. Small builders make each reply type, and the tables then change
 * a valid reply a little at a time. A reply that doesn't read in full must become a Failed event,
 * and a bad inbox line must give no event.
 */
#include <gtest/gtest.h>

#include "host/rooms/DirectoryReplies.h"

namespace {

using namespace rooms;
using Type = Directory::Event::Type;

// Both have the form the readers accept as a server id: 16 lower-case hex digits. The cases below
// break it by upper case, by length or by other characters.
const std::string kSelf = "00112233445566aa", kOther = "ffeeddccbbaa9988";

RedisReply textReply(const std::string& s) {
    RedisReply r;
    r.type = RedisReply::Type::Text;
    r.text = s;
    return r;
}

RedisReply arrayOf(std::vector<RedisReply> items) {
    RedisReply r;
    r.type = RedisReply::Type::Array;
    r.items = std::move(items);
    return r;
}

RedisReply texts(const std::vector<std::string>& words) {
    std::vector<RedisReply> items;
    for (const auto& w : words) items.push_back(textReply(w));
    return arrayOf(items);
}

RedisReply nil() {
    RedisReply r;
    r.type = RedisReply::Type::Nil;
    return r;
}

RedisReply integer(long long v) {
    RedisReply r;
    r.type = RedisReply::Type::Integer;
    r.integer = v;
    return r;
}

TEST(DirectoryReplies, QuickMatchAnswersOnlyWhenEveryPartReads) {
    // In order: the word, the partner's serial, the id of the server that owns the partner, the
    // room code, then the id and address of the server that holds the room.
    const std::vector<std::string> paired = {"paired", "42", kOther, "7KQ2M9X", kSelf, "127.0.0.1:7797"};
    // Changes one item in a copy, so each case has a single fault and `paired` stays valid for the
    // next.
    auto with = [&](size_t i, const std::string& v) {
        auto words = paired;
        words[i] = v;
        return texts(words);
    };
    // Only the type changes and the text remains a valid code, so a reader that looked at the text
    // alone would wrongly accept it.
    RedisReply nilItem = texts(paired);
    nilItem.items[3].type = RedisReply::Type::Nil;
    // The value is the right one, 42, but as an integer item where a text item is expected.
    RedisReply numberItem = texts(paired);
    numberItem.items[1] = integer(42);
    RedisReply error;
    error.text = "ERR no live server";
    struct Case {
        const char* what;
        RedisReply reply;
        Type type;
    };
    // The serial 18446744073709551616 is 2 to the power 64: it has 20 digits and would wrap to 0
    // in 64 bits, so it must be refused and not cut down.
    const std::vector<Case> cases = {
        {"queued", texts({"queued"}), Type::Queued},
        {"paired", texts(paired), Type::Paired},
        {"an error", error, Type::Failed},
        {"nil", nil(), Type::Failed},
        {"a bare word", textReply("queued"), Type::Failed},
        {"empty array", arrayOf({}), Type::Failed},
        {"queued with more", texts({"queued", "x"}), Type::Failed},
        {"unknown word", texts({"moved", "42"}), Type::Failed},
        {"paired, short", texts({"paired", "42", kOther, "7KQ2M9X", kSelf}), Type::Failed},
        {"paired, long", texts({"paired", "42", kOther, "7KQ2M9X", kSelf, "127.0.0.1:7797", "x"}),
         Type::Failed},
        {"a number where a word is", numberItem, Type::Failed},
        {"nil where a code is", nilItem, Type::Failed},
        {"serial not a number", with(1, "4x2"), Type::Failed},
        {"serial negative", with(1, "-1"), Type::Failed},
        {"serial past 19 digits", with(1, "18446744073709551616"), Type::Failed},
        {"owner not an id", with(2, "../../etc"), Type::Failed},
        {"owner upper case", with(2, "FFEEDDCCBBAA9988"), Type::Failed},
        {"code not a code", with(3, "rooms:*"), Type::Failed},
        {"code lower case", with(3, "7kq2m9x"), Type::Failed},
        {"server not an id", with(4, "abc"), Type::Failed},
        {"address without port", with(5, "127.0.0.1"), Type::Failed},
        {"address a name", with(5, "evil.example:7797"), Type::Failed},
        {"address port past 65535", with(5, "127.0.0.1:70000"), Type::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Directory::Event e = readQuickReply(c.reply, 7, kSelf);
        EXPECT_EQ(e.type, c.type);
        // The serial is the caller's 7, not one from the reply, and it comes back on failure too,
        // so the event can still be matched to its request.
        EXPECT_EQ(e.serial, 7u);
    }
    Directory::Event e = readQuickReply(texts(paired), 7, kSelf);
    EXPECT_EQ(e.partner, 42u);
    EXPECT_EQ(e.code, "7KQ2M9X");
    EXPECT_EQ(e.server, kSelf);
    EXPECT_EQ(e.address, "127.0.0.1:7797");
    EXPECT_FALSE(e.partnerOurs);
    // The partner counts as ours when the owner id in item 2 equals the id passed in; the two
    // calls differ in nothing else.
    EXPECT_TRUE(readQuickReply(with(2, kSelf), 7, kSelf).partnerOurs);
}

TEST(DirectoryReplies, ClaimNamesAnOwnerOnlyWhereItCanBeReached) {
    struct Case {
        const char* what;
        RedisReply reply;
        Type type;
        std::string address;
    };
    const std::vector<Case> cases = {
        {"taken here", texts({kSelf, ""}), Type::Owner, "127.0.0.1:5000"},
        {"held elsewhere", texts({kOther, "127.0.0.2:6000"}), Type::Owner, "127.0.0.2:6000"},
        {"elsewhere, no address", texts({kOther, ""}), Type::Failed, ""},
        {"elsewhere, bad address", texts({kOther, "127.0.0.2:0x50"}), Type::Failed, ""},
        {"owner not an id", texts({"me", "127.0.0.2:6000"}), Type::Failed, ""},
        {"one item", texts({kSelf}), Type::Failed, ""},
        {"three items", texts({kSelf, "", "x"}), Type::Failed, ""},
        {"a number", arrayOf({integer(1), textReply("")}), Type::Failed, ""},
        {"nil", nil(), Type::Failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Directory::Event e = readClaimReply(c.reply, 9, "7KQ2M9X", kSelf, "127.0.0.1:5000");
        EXPECT_EQ(e.type, c.type);
        EXPECT_EQ(e.serial, 9u);
        EXPECT_EQ(e.code, "7KQ2M9X");
        // The address is compared only for Owner events; what a failed event holds there is left
        // open.
        if (c.type == Type::Owner) {
            EXPECT_EQ(e.address, c.address);
        }
    }
}

TEST(DirectoryReplies, InboxLinesReadExactly) {
    // The word, a serial, the room code, the server's id and its address, with one space between
    // them.
    const std::string good = "place 12 7KQ2M9X " + kOther + " 127.0.0.3:7000";
    auto e = readPlaceLine(good);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, Type::Place);
    EXPECT_EQ(e->serial, 12u);
    EXPECT_EQ(e->code, "7KQ2M9X");
    EXPECT_EQ(e->server, kOther);
    EXPECT_EQ(e->address, "127.0.0.3:7000");
    // Most of these spoil one part of the good line. The last puts a NUL before the id; it is
    // appended as a char to a std::string because a NUL inside a literal would end the text there.
    for (const std::string& bad :
         {std::string(""), std::string("place"), good + " extra",
          "PLACE 12 7KQ2M9X " + kOther + " 127.0.0.3:7000", "place x 7KQ2M9X " + kOther + " 127.0.0.3:7000",
          "place 12 7kq2m9x " + kOther + " 127.0.0.3:7000", "place 12 7KQ2M9X " + kOther + "0 127.0.0.3:7000",
          "place 12 7KQ2M9X " + kOther + " host:7000",
          std::string("place 12 7KQ2M9X ") + '\0' + kOther + " 127.0.0.3:7000"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(readPlaceLine(bad));
    }
}

}  // namespace
