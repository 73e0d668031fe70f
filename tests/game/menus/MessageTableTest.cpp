/*
 * Checks the message tables as fixed data. One test walks kMessageLanguages, wants non-empty text
 * in each entry and collects indexes, codes and table addresses to show that no two languages
 * share one; the other compares chosen entries byte for byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "game/menus/MessageTable.h"

namespace {

TEST(MessageTable, SixteenFullTablesOneLanguageEach) {
    std::set<int> indexes;
    std::set<std::string> codes;
    // Holds addresses, not contents, so two languages pointing at one array would leave fewer than
    // 16 entries.
    std::set<const char* const*> tables;
    for (const MessageLanguage& l : kMessageLanguages) {
        SCOPED_TRACE(l.code);
        indexes.insert(l.languageIndex);
        codes.insert(l.code);
        tables.insert(l.messages);
        for (int i = 0; i < kMessageCount; ++i) {
            ASSERT_NE(l.messages[i], nullptr);
            EXPECT_GT(std::strlen(l.messages[i]), 0u) << i;
        }
        EXPECT_STREQ(l.messages[10], "Success.");
        EXPECT_EQ(&messageLanguage(l.languageIndex), &l);
    }
    EXPECT_EQ(indexes.size(), 16u);
    EXPECT_EQ(codes.size(), 16u);
    EXPECT_EQ(tables.size(), 16u);
    // The set is sorted, so 16 distinct indexes from 0 to 15 leave no gap.
    EXPECT_EQ(*indexes.begin(), 0);
    EXPECT_EQ(*indexes.rbegin(), 15);
}

// Spot checks across the tables: a line break, accents, a non-Latin script, the last entry.
TEST(MessageTable, TextsAsWritten) {
    EXPECT_STREQ(strEnglish[4], "Did you enjoy the game ?\nPlease review if you liked the game");
    EXPECT_STREQ(strKorean[17], "친구가 멀티플레이에 초대하였습니다. 수락하시겠습니까?");
    EXPECT_STREQ(strGerman[1], "Bist du sicher, dass du das\n Spiel schließen willst?");
    EXPECT_STREQ(strChineseCN[5], "您必须先登录游戏中心。/n请在iphone中的游戏中心登录.");
    EXPECT_STREQ(strThai[6], "เครือข่ายไม่เสถียร,\nต้องการเล่นเกม\nต่อหรือไม่?");
    EXPECT_STREQ(
        strTurkish[5],
        "Game Center'a giriş yapmayı gerektirir. \niPhone ayarlarından Game Center'a \nßgiriş yapınız.");
    EXPECT_STREQ(strHindi[0], "पर्याप्त नहीं मद।");
    EXPECT_STREQ(strItalian[0], "on abbastanza voce.");
}

}  // namespace
