/*
 * Checks the catalogue's pure rules on literal values, with no server, disk or scene involved. The
 * first two tests cover the text helpers: splitting at bars and comparing ids and countries. The
 * third feeds whole entries to entryIncluded, whose answer depends on the country lists, the
 * game's own id and the picture. The last covers which picture names are accepted and how a name
 * is taken from an address. Table rows are independent, so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include "game/promo/CatalogueRules.h"

namespace {

using promo::EntryRule;

TEST(CatalogueRules, ListsSplitAtBarsKeepingEmptyPieces) {
    EXPECT_EQ(promo::splitList("KR|JP"), (std::vector<std::string>{"KR", "JP"}));
    EXPECT_EQ(promo::splitList("KR||JP"), (std::vector<std::string>{"KR", "", "JP"}));
    // A bar at the end adds no empty piece, while one at the start does: "KR|" gives one piece and
    // "|KR" gives two.
    EXPECT_EQ(promo::splitList("KR|"), (std::vector<std::string>{"KR"}));
    EXPECT_EQ(promo::splitList("|KR"), (std::vector<std::string>{"", "KR"}));
    EXPECT_TRUE(promo::splitList("").empty());
}

TEST(CatalogueRules, IdsAndCountriesCompareIgnoringCase) {
    EXPECT_TRUE(promo::sameId("com.Vantrel.Celloma", "com.vantrel.celloma"));
    EXPECT_FALSE(promo::sameId("com.vantrel.celloma2", "com.vantrel.celloma"));
    EXPECT_TRUE(promo::sameCountry("kr", "KR"));
    EXPECT_TRUE(promo::sameCountry("KR", "KRW"));  // the first two letters decide
    // A code shorter than two letters matches nothing here, even when it is a prefix of the other.
    EXPECT_FALSE(promo::sameCountry("KR", "K"));
    EXPECT_FALSE(promo::sameCountry("", "KR"));
    EXPECT_TRUE(promo::listNamesId("com.a|COM.B", "com.b"));
    EXPECT_FALSE(promo::listNamesId("com.a|com.b", "com.c"));
}

TEST(CatalogueRules, EntriesFollowTheAllowAndDenyLists) {
    const std::string own = "com.vantrel.celloma";
    // Braces fill EntryRule in order: allowed countries, denied countries, app id, picture
    // address. "empty", "all" and a blank string each stand for no list in these rows.
    struct Case {
        EntryRule e;
        std::string country;
        bool shown;
        const char* why;
    } cases[] = {
        {{"empty", "empty", "com.a", "https://x/a"}, "US", true, "no lists"},
        {{"", "all", "com.a", "https://x/a"}, "", true, "no lists, no country needed"},
        {{"KR|JP", "empty", "com.a", "https://x/a"}, "kr", true, "allowed country"},
        {{"KR|JP", "empty", "com.a", "https://x/a"}, "", false, "a list and no country"},
        {{"KR|JP", "empty", "com.a", "https://x/a"}, "US", false, "not allowed"},
        {{"all", "US", "com.a", "https://x/a"}, "US", false, "denied"},
        {{"all", "US", "com.a", "https://x/a"}, "FR", true, "not denied"},
        {{"all", "all", "com.a", "https://x/a"}, "US", true, "deny all excludes nothing"},
        {{"US|KR", "US", "com.a", "https://x/a"}, "US", true, "an allow list ignores the deny list"},
        {{"empty", "empty", "COM.VANTREL.CELLOMA", "https://x/a"}, "US", false, "the game itself"},
        {{"empty", "empty", "empty", "https://x/a"}, "US", false, "no id"},
        {{"empty", "empty", "com.a", ""}, "US", false, "no picture"},
        {{"empty", "empty", "com.a", "empty"}, "US", false, "picture 'empty'"},
    };
    // The row's reason is printed on failure, since all rows share this one line.
    for (const Case& c : cases) EXPECT_EQ(promo::entryIncluded(c.e, c.country, own), c.shown) << c.why;
}

TEST(CatalogueRules, OnlyPlainPictureNamesReachTheCache) {
    struct Case {
        const char* name;
        const char* ext;
        bool plain;
    } cases[] = {
        {"icon_01-b.png", ".png", true},
        {"Game2.webp", ".webp", true},
        {"a.b.png", ".png", true},
        {".png", ".png", false},
        {"...png", ".png", false},
        {".hidden.png", ".png", false},
        {"arrayData.json", ".png", false},
        {"icon.png", ".webp", false},
        {"a b.png", ".png", false},
        {"a%2f..png", ".png", false},
        {"a\\b.png", ".png", false},
        {"x.png?v=2", ".png", false},
        {"", ".png", false},
    };
    // The extension has to match the one asked for, and something has to stand before it: ".png"
    // alone fails, while "a.b.png" passes because inner dots are allowed.
    for (const Case& c : cases) EXPECT_EQ(promo::plainPictureName(c.name, c.ext), c.plain) << c.name;
    // Every character here is allowed, so the length of 204 is what gets the name refused.
    EXPECT_FALSE(promo::plainPictureName(std::string(200, 'a') + ".png", ".png"));
    EXPECT_EQ(promo::lastPart("https://cdn.example/img/icon1.png"), "icon1.png");
    // An address ending in a slash gives an empty name, which the table above shows is refused.
    EXPECT_EQ(promo::lastPart("https://cdn.example/img/"), "");
}

}  // namespace
