#include "platform/text/byte_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace velnor {
namespace {

// Two-byte GBK characters whose trail byte is an ASCII character.
const Text chineseEndingInBackslash = "\x81\x5C";  // trail byte '\'
const Text chineseEndingInA = "\x81\x41";          // trail byte 'A'

TEST(ByteText, LengthCountsBytesNotCharacters) {
    EXPECT_EQ(textLength(""), 0);
    EXPECT_EQ(textLength("abc"), 3);
    EXPECT_EQ(textLength("宝贝正在学习《"), 14);  // the literal is compiled to GBK
    EXPECT_EQ(textLength(Text("a\0b", 3)), 3);
}

struct CutCase {
    const char* what;
    Text text;
    int n;
    Text left;
    Text right;
};

TEST(ByteText, LeftAndRightClampTheirCounts) {
    const CutCase cases[] = {
        {"inside", "abcdef", 2, "ab", "ef"},
        {"zero", "abcdef", 0, "", ""},
        {"negative", "abcdef", -3, "", ""},
        {"exactly all", "abcdef", 6, "abcdef", "abcdef"},
        {"past the end", "abcdef", 7, "abcdef", "abcdef"},
        {"huge", "abcdef", INT_MAX, "abcdef", "abcdef"},
        {"most negative", "abcdef", INT_MIN, "", ""},
        {"empty text", "", 3, "", ""},
        {"cuts bytes, not characters", "宝贝", 3, Text("宝贝").substr(0, 3), Text("宝贝").substr(1)},
    };
    for (const CutCase& c : cases) {
        EXPECT_EQ(textLeft(c.text, c.n), c.left) << c.what;
        EXPECT_EQ(textRight(c.text, c.n), c.right) << c.what;
    }
}

TEST(ByteText, MidTakesAnyStartAndCount) {
    struct Case {
        int start;
        int n;
        Text expected;
    } const cases[] = {
        {1, 3, "abc"},     {2, 3, "bcd"},      {5, 10, "ef"},     {6, 1, "f"},
        {7, 1, ""},        {100, 1, ""},       {0, 2, "ab"},      {-5, 2, "ab"},
        {3, 0, ""},        {3, -1, ""},        {INT_MAX, INT_MAX, ""}, {2, INT_MAX, "bcdef"},
        {INT_MIN, INT_MAX, "abcdef"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textMid("abcdef", c.start, c.n), c.expected) << "start " << c.start << " n " << c.n;
    }
    EXPECT_EQ(textMid("", 1, 1), "");
}

TEST(ByteText, FindGivesOneBasedPositionOrMinusOne) {
    struct Case {
        Text text;
        Text sought;
        int start;
        int expected;
    } const cases[] = {
        {"abcabc", "abc", 1, 1},
        {"abcabc", "abc", 2, 4},
        {"abcabc", "abc", 4, 4},
        {"abcabc", "abc", 5, -1},
        {"abcabc", "c", 6, 6},
        {"abcabc", "x", 1, -1},
        {"abcabc", "ABC", 1, -1},       // case-sensitive
        {"abcabc", "abcabcd", 1, -1},   // longer than the text
        {"abcabc", "", 1, -1},          // nothing sought, nothing found
        {"", "a", 1, -1},
        {"abcabc", "a", 0, 1},          // starts before 1 count from 1
        {"abcabc", "a", -7, 1},
        {"abcabc", "a", 7, -1},         // start past the end
        {"abcabc", "a", INT_MAX, -1},
        {"\\fne\\peizi.ini", "\\", 2, 5},
        {"宝贝正在学习《", "学习", 1, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textFind(c.text, c.sought, c.start), c.expected)
            << "'" << c.sought << "' in '" << c.text << "' from " << c.start;
    }
}

TEST(ByteText, FindNeverMatchesInsideATwoByteCharacter) {
    // A backslash after a character whose trail byte is 0x5C: a byte search would stop
    // inside the character at position 2.
    const Text path = chineseEndingInBackslash + "\\x";
    EXPECT_EQ(textFind(path, "\\"), 3);
    EXPECT_EQ(textFind(chineseEndingInA + "A", "A"), 3);
    EXPECT_EQ(textFind(chineseEndingInA, "A"), -1);
    // The whole character is still found, and so is a match that straddles two
    // characters when it starts on a boundary.
    EXPECT_EQ(textFind("x" + chineseEndingInA, chineseEndingInA), 2);
    EXPECT_EQ(textFind("宝贝", Text("宝贝").substr(0, 3)), 1);
}

TEST(ByteText, SpacesAndByteSets) {
    EXPECT_EQ(spaceText(3), "   ");
    EXPECT_EQ(spaceText(0), "");
    EXPECT_EQ(spaceText(-2), "");
    EXPECT_EQ(zeroByteSet(4), ByteSet(4, 0));
    EXPECT_TRUE(zeroByteSet(-1).empty());
    EXPECT_EQ(byteSetLength(zeroByteSet(5)), 5);
    EXPECT_TRUE(toByteSet("").empty());
    EXPECT_EQ(toByteSet(Text("a\0\xff", 3)), (ByteSet{'a', 0, 0xFF}));
}

}  // namespace
}  // namespace velnor
