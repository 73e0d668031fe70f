// The terms file is a property-list dictionary holding the 61 terms paragraphs and then the
// personal-information paragraphs, in key order, each non-empty Korean text.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "read_bytes.h"

namespace {

using content_test::assetPath;
using content_test::readBytes;

// Splits the entries by position: indexes 0 to 60 are terms, and index 61 is the first
// personal-information paragraph.
constexpr int kTermsParagraphs = 61;
constexpr int kMaxPersonalParagraphs = 20;

using Entries = std::vector<std::pair<std::string, std::string>>;

// Reads the <key>/<string> pairs of a flat <dict>; stops with an error on anything else inside it.
bool readDict(const std::string& xml, Entries& out, std::string& error) {
    // Plain text search is enough for a flat file; the first closing tag marks where the entries
    // stop.
    size_t pos = xml.find("<dict>");
    const size_t end = xml.find("</dict>");
    if (pos == std::string::npos || end == std::string::npos || xml.find("<plist") == std::string::npos) {
        error = "no plist dict";
        return false;
    }
    pos += 6;
    // Skips whitespace, then takes one element whose opening tag must come next. pos moves past
    // the closing tag only on success, so after a failure it still points at the content that did
    // not match, and the error message can report it.
    auto element = [&](const std::string& tag, std::string& text) {
        const std::string open = "<" + tag + ">", close = "</" + tag + ">";
        const size_t a = xml.find_first_not_of(" \t\r\n", pos);
        if (a == std::string::npos || xml.compare(a, open.size(), open) != 0) return false;
        const size_t b = xml.find(close, a);
        if (b == std::string::npos) return false;
        text = xml.substr(a + open.size(), b - a - open.size());
        pos = b + close.size();
        return true;
    };
    // With only whitespace left, the search lands exactly on end and the loop stops, so an empty
    // dict is accepted with no entries.
    while (xml.find_first_not_of(" \t\r\n", pos) < end) {
        std::string key, value;
        if (!element("key", key) || !element("string", value)) {
            error = "unexpected content at byte " + std::to_string(pos);
            return false;
        }
        out.emplace_back(key, value);
    }
    return true;
}

// Recognises a syllable by its lead byte alone. The loop needs three bytes to run at all, so an
// empty paragraph returns false and fails the same check as a non-Korean one.
bool hasHangul(const std::string& s) {
    // Hangul syllables U+AC00..U+D7A3 are encoded as EA B0 80 .. ED 9E A3.
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        const auto c = static_cast<uint8_t>(s[i]);
        if (c >= 0xea && c <= 0xed) return true;
    }
    return false;
}

// Text content must not hold raw markup or bare ampersands that are not entity references.
bool wellEscaped(const std::string& s) {
    if (s.find('<') != std::string::npos) return false;
    // Takes the text from each ampersand to the next semicolon and accepts only the five named
    // entities. "A & B;" yields "& B;" and is refused, as are numeric references; with no
    // semicolon the entity stays empty and matches none.
    for (size_t a = s.find('&'); a != std::string::npos; a = s.find('&', a + 1)) {
        const size_t semi = s.find(';', a);
        const std::string entity = semi == std::string::npos ? "" : s.substr(a, semi - a + 1);
        if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;" &&
            entity != "&apos;")
            return false;
    }
    return true;
}

TEST(AgreeText, TermsThenPersonalInformationInKeyOrder) {
    const auto xml = readBytes(assetPath("res/agree/agree_k.xml"));
    ASSERT_TRUE(xml.has_value()) << "missing";
    Entries entries;
    std::string error;
    ASSERT_TRUE(readDict(*xml, entries, error)) << error;

    // Whatever follows the terms counts as personal information, so a file of 66 entries has 5,
    // and entry 61 must be user_content_0.
    const int personal = static_cast<int>(entries.size()) - kTermsParagraphs;
    ASSERT_GE(personal, 1);
    ASSERT_LE(personal, kMaxPersonalParagraphs);
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const std::string expected = i < kTermsParagraphs
                                         ? "agree_content_" + std::to_string(i)
                                         : "user_content_" + std::to_string(i - kTermsParagraphs);
        const auto& [key, text] = entries[i];
        EXPECT_EQ(key, expected);
        EXPECT_TRUE(hasHangul(text)) << key << " is empty or not Korean";
        EXPECT_TRUE(wellEscaped(text)) << key;
    }
}

// Covers a wrong value type, a missing plist element and harmless whitespace. The same vector
// serves all three calls: the two refused inputs must add nothing, or the final count would not be
// 1.
TEST(AgreeText, ReaderRejectsStrayContent) {
    Entries entries;
    std::string error;
    EXPECT_FALSE(readDict("<plist><dict><key>a</key><integer>1</integer></dict></plist>", entries, error));
    EXPECT_FALSE(readDict("<dict><key>a</key><string>b</string></dict>", entries, error));
    EXPECT_TRUE(readDict("<plist><dict> <key>a</key>\n<string>b</string> </dict></plist>", entries, error));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].second, "b");
}

}  // namespace
