/*
 * Checks the room message codec from both sides: well-formed messages must come back from decode
 * as they went into encode, and malformed packets must yield nothing. The same is asked of room
 * codes, which normalizeCode has to bring to one spelling however they were typed, and which
 * newRoomCode has to produce in that spelling already. The tests work in memory, with no server or
 * connection, and none depends on another having run.
 */
#include <gtest/gtest.h>

#include <set>

#include "host/rooms/RoomProtocol.h"

namespace {

using namespace rooms;

// Everything but the name and country is fixed and valid, so when decode refuses one of these
// joins, the cause is the argument the case varies.
Message joinAs(const std::string& name, const std::string& country) {
    return join(JoinMode::Quick, "", name, country, 3, 4);
}

// The list leans on the ends of each range: cells 0 and 24, solves 1 and 3, port 65535, the
// longest name and the largest record and stage. A limit drawn one too tight in decode fails here,
// while one drawn too loose fails in the next test.
TEST(RoomProtocol, EveryMessageSurvivesTheWire) {
    Message matched = simple(Kind::Matched);
    matched.name = "Ana", matched.country = "pt", matched.wins = kRecordMax, matched.losses = 9;
    matched.stages[0] = 0, matched.stages[1] = 17, matched.stages[2] = kStageMax;
    Message waiting = simple(Kind::Waiting);
    waiting.code = "7KQ2M9X";
    const std::vector<Message> all = {
        join(JoinMode::Quick, "", std::string(kNameMax, 'n'), "KR", 0, 0),
        join(JoinMode::NewPrivate, "", "", "", 1, 2),
        join(JoinMode::Code, "7KQ2M9X", "Bo", "se", 5, 6),
        join(JoinMode::Placed, "7KQ2M9X", "Bo", "se", 5, 6),
        moveTo("127.0.0.1:7797", JoinMode::Placed, "7KQ2M9X"),
        moveTo("255.255.255.255:65535", JoinMode::Code, "0000000"),
        simple(Kind::Ready),
        simple(Kind::Leave),
        simple(Kind::Rematch),
        simple(Kind::Start),
        simple(Kind::OppLeft),
        simple(Kind::Again),
        simple(Kind::Refused),
        cell(Kind::Cell, 0, kStateFilled),
        cell(Kind::Cell, 24, kStateEmpty),
        cell(Kind::OppCell, 12, 10),
        solve(Kind::Solve, 1),
        solve(Kind::OppSolve, 3),
        record(kRecordMax, 0),
        waiting,
        matched,
    };
    for (const Message& m : all) {
        SCOPED_TRACE(int(m.kind));
        auto back = decode(encode(m));
        // An assertion, since the lines below dereference the result; a failure ends the whole
        // test, leaving later messages unchecked.
        ASSERT_TRUE(back);
        // Equal bytes cover whatever encode writes, such as the country, which has no check of its
        // own below. They can't reveal a field that encode drops, as both sides would lack it; the
        // field comparisons catch that.
        EXPECT_EQ(encode(*back), encode(m));
        EXPECT_EQ(back->name, m.name);
        EXPECT_EQ(back->cell, m.cell);
        EXPECT_EQ(back->state, m.state);
        EXPECT_EQ(back->k, m.k);
        EXPECT_EQ(back->wins, m.wins);
        EXPECT_EQ(back->stages[2], m.stages[2]);
        EXPECT_EQ(back->address, m.address);
        EXPECT_EQ(back->code, m.code);
        EXPECT_EQ(back->mode, m.mode);
    }
}

TEST(RoomProtocol, OutOfRangeTruncatedAndForeignPacketsDoNotDecode) {
    Bytes longName = encode(joinAs("x", "kr"));
    // Patch the name to 256 bytes with its length byte saying 255 and one more byte trailing.
    Bytes tooLong = encode(joinAs(std::string(kNameMax, 'x'), "kr"));
    // A name of kNameMax characters decodes by itself, as the round trip shows, so this extra byte
    // is the only reason for refusal.
    tooLong.push_back(0);
    Message badStage = simple(Kind::Matched);
    // The bad value sits in the middle entry, so checking only the first or last stage would let
    // it through.
    badStage.stages[1] = kStageMax + 1;
    Message tooManyWins = record(kRecordMax + 1, 0);
    Message codeOnQuick = join(JoinMode::Quick, "7KQ2M9X", "a", "kr", 0, 0);
    Message lowerCode = join(JoinMode::Code, "7kq2m9x", "a", "kr", 0, 0);
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"unknown kind", {200}},
        {"cell 25", encode(cell(Kind::Cell, 25, 10))},
        {"cell -1", encode(cell(Kind::Cell, -1, 10))},
        {"state 5", encode(cell(Kind::Cell, 3, 5))},
        {"state 11", encode(cell(Kind::OppCell, 3, 11))},
        {"k 0", encode(solve(Kind::Solve, 0))},
        {"k 4", encode(solve(Kind::OppSolve, 4))},
        {"cell without state", {uint8_t(Kind::Cell), 3}},
        {"ready with a byte", {uint8_t(Kind::Ready), 0}},
        {"join cut short", Bytes(longName.begin(), longName.end() - 3)},
        {"trailing byte", tooLong},
        {"name length past the end", {uint8_t(Kind::Join), 0, 0, 200, 'a'}},
        {"three-letter country", encode(joinAs("a", "kor"))},
        {"digits as country", encode(joinAs("a", "k1"))},
        {"control character in name", encode(joinAs("a\nb", "kr"))},
        {"placed join without a code", {uint8_t(Kind::Join), 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"join mode 4", {uint8_t(Kind::Join), 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"move to a host name", encode(moveTo("rooms.example:7797", JoinMode::Code, "7KQ2M9X"))},
        {"move to port 0", encode(moveTo("127.0.0.1:0", JoinMode::Code, "7KQ2M9X"))},
        {"move to no port", encode(moveTo("127.0.0.1", JoinMode::Code, "7KQ2M9X"))},
        {"move to port 70000", encode(moveTo("127.0.0.1:70000", JoinMode::Code, "7KQ2M9X"))},
        {"move to a quick join", encode(moveTo("127.0.0.1:7797", JoinMode::Quick, "7KQ2M9X"))},
        {"move without a code", encode(moveTo("127.0.0.1:7797", JoinMode::Placed, ""))},
        {"move with a long address",
         encode(moveTo("127.0.0.1:7797" + std::string(10, '0'), JoinMode::Code, "7KQ2M9X"))},
        {"code on a quick match", encode(codeOnQuick)},
        {"code not normalized", encode(lowerCode)},
        {"stage past the last", encode(badStage)},
        {"record past the limit", encode(tooManyWins)},
        {"refused for no reason", {uint8_t(Kind::Refused), 0}},
        {"oversized", Bytes(kPacketMax + 1, uint8_t(Kind::Ready))},
    };
    // Passing means decode returned nothing; the label tells which packet was accepted otherwise,
    // and the loop carries on to the rest.
    for (auto& c : cases) EXPECT_FALSE(decode(c.bytes)) << c.what;
}

TEST(RoomProtocol, CodesReadAloudAndTypedLoosely) {
    const struct {
        const char* typed;
        const char* code;  // null: not a code
    } cases[] = {
        {"7KQ2M9X", "7KQ2M9X"}, {"7kq-2m9x", "7KQ2M9X"}, {" 7KQ 2M9X ", "7KQ2M9X"},
        {"OIL0000", "0110000"}, {"7KQ2M9", nullptr},     {"7KQ2M9XX", nullptr},
        {"7KQ2M9U", nullptr},   {"new", nullptr},        {"", nullptr},
    };
    for (auto& c : cases) {
        auto got = normalizeCode(c.typed);
        if (c.code)
            EXPECT_EQ(got.value_or("-"), c.code) << c.typed;
        else
            EXPECT_FALSE(got) << c.typed;
    }
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string code = newRoomCode();
        EXPECT_EQ(normalizeCode(code).value_or(""), code);
        seen.insert(code);
    }
    // With 200 codes there are 19,900 pairs against 2^35 values, so even one repeat is very
    // unlikely; the bound still tolerates four.
    EXPECT_GT(seen.size(), 195u);  // 35 bits: repeats among 200 are all but impossible
}

}  // namespace
