#include "platform/text/text_compare.h"

#include <gtest/gtest.h>

namespace velnor {
namespace {

TEST(TextCompare, EqualsIsExactAndCaseSensitive) {
    EXPECT_TRUE(textEquals("", Text()));
    EXPECT_TRUE(textEquals("958274", "958274"));
    EXPECT_FALSE(textEquals("Secret", "secret"));
    EXPECT_FALSE(textEquals("abc", "abc "));
    EXPECT_FALSE(textEquals(Text("a\0b", 3), "a"));
}

TEST(TextCompare, SortsByUnsignedBytesAndPrefixFirst) {
    struct Case {
        Text a;
        Text b;
        bool before;
    } const cases[] = {
        {"", "a", true},
        {"a", "", false},
        {"", "", false},
        {"4.0.10", "4.0.11", true},
        {"4.0.11", "4.0.11", false},
        {"4.0.9", "4.0.11", false},   // text order, not number order
        {"abc", "abcd", true},        // a prefix sorts first
        {"abcd", "abc", false},
        {"Z", "a", true},             // upper case before lower case
        {"z", "\x80", true},          // bytes above 0x7F are large, not negative
        {"\xff", "\x01", false},
        {"宝", "宝贝", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textSortsBefore(c.a, c.b), c.before) << "'" << c.a << "' < '" << c.b << "'";
    }
}

TEST(TextCompare, CaselessCompareFoldsOnlyAsciiCharacters) {
    EXPECT_TRUE(textEqualsIgnoringAsciiCase("Settings", "sETTINGS"));
    EXPECT_TRUE(textEqualsIgnoringAsciiCase("家长密码", "家长密码"));
    EXPECT_FALSE(textEqualsIgnoringAsciiCase("a", "b"));
    EXPECT_FALSE(textEqualsIgnoringAsciiCase("ab", "a"));
    // Two different characters that differ only in a trail byte 'A' / 'a'.
    EXPECT_FALSE(textEqualsIgnoringAsciiCase("\x81\x41", "\x81\x61"));
    // '@' and '`' sit next to the letters; they are not letters.
    EXPECT_FALSE(textEqualsIgnoringAsciiCase("@", "`"));
}

}  // namespace
}  // namespace velnor
