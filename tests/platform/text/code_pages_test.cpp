/*
 * Checks the conversions between GBK text, UTF-8 and UTF-16LE, which take one of two approaches to
 * bad input: some replace each bad piece with U+FFFD and go on, while others fail as a whole by
 * returning std::nullopt or false. The test literals are GBK, while u8 literals stay UTF-8 through
 * the utf8 helper, so each case can set a GBK form against its UTF-8 form. One sweep compares
 * utf8ToGbk with the C library's iconv converter over every code point of the Basic Multilingual
 * Plane. The UTF-16LE cases build their input with utf8ToUtf16le, so those checks also depend on
 * that function.
 */
#include "platform/text/code_pages.h"
#include "platform/text/utf8_decode.h"

#include <iconv.h>

#include <gtest/gtest.h>

namespace velnor {
namespace {

// This file is compiled with GBK string literals; u8 literals stay UTF-8.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Copies each char of the string into a ByteSet, so UTF-8 text can be fed to the functions that
// take bytes.
ByteSet bytes(std::string_view text) { return ByteSet(text.begin(), text.end()); }

// Each bad byte gets its own U+FFFD and the next byte is read again. So a lead byte followed by a
// space gives one replacement and keeps the space, and two stray bytes give two replacements.
TEST(CodePages, GbkToUtf8ConvertsAndMarksEveryBadByte) {
    struct Case {
        const char* what;
        Text gbk;
        std::string expected;
    } const cases[] = {
        {"empty", "", ""},
        {"ascii", "peizi.ini", "peizi.ini"},
        {"chinese", "宝贝正在学习《", utf8(u8"宝贝正在学习《")},
        {"euro of code page 936", "\x80", utf8(u8"€")},
        {"nul kept", Text("a\0b", 3), std::string("a\0b", 3)},
        {"stray byte", "a\xff" "b", utf8(u8"a\uFFFDb")},
        {"lead byte at the end", "ab\x81", utf8(u8"ab\uFFFD")},
        {"lead byte before ascii", "\x81 x", utf8(u8"\uFFFD x")},
        {"two bad bytes", "\xff\xff", utf8(u8"\uFFFD\uFFFD")},
        {"bad byte between characters", "宝\xff贝", utf8(u8"宝\uFFFD贝")},
    };
    for (const Case& c : cases) EXPECT_EQ(gbkToUtf8(c.gbk), c.expected) << c.what;
}

TEST(CodePages, Utf8ToGbkRefusesWhatGbkCannotHold) {
    EXPECT_EQ(utf8ToGbk(utf8(u8"宝贝正在学习《")), Text("宝贝正在学习《"));
    EXPECT_EQ(utf8ToGbk(""), Text());
    EXPECT_EQ(utf8ToGbk(utf8(u8"€")), Text("\x80"));
    // (Kept out of the macros: their arguments become GBK strings of their own.)
    const std::string emoji = utf8(u8"a😀");
    const std::string hangul = utf8(u8"한");
    EXPECT_EQ(utf8ToGbk(emoji), std::nullopt);   // no GBK form
    EXPECT_EQ(utf8ToGbk(hangul), std::nullopt);  // Hangul: not in GBK
    // Input that is not valid UTF-8 fails as a whole, even when a good character comes before the
    // broken one, as in the last case.
    EXPECT_EQ(utf8ToGbk("\xff\xfe.swf"), std::nullopt);  // not UTF-8 at all
    EXPECT_EQ(utf8ToGbk("ab\xe5\xae"), std::nullopt);    // truncated sequence
    EXPECT_EQ(utf8ToGbk("\xe0\x80\xae"), std::nullopt);  // overlong form of '.'
    EXPECT_EQ(utf8ToGbk("\xed\xa0\x80"), std::nullopt);  // a surrogate
    EXPECT_EQ(utf8ToGbk("\xe5\xae\x9d\xe5\x2e"), std::nullopt);  // a character, then a broken one
}

TEST(CodePages, AppendingTheGbkFormLeavesTheBufferAsItWasOnFailure) {
    Text buffer = "lesson: ";
    EXPECT_TRUE(appendGbkForm(utf8(u8"宝贝.swf"), buffer));
    EXPECT_EQ(buffer, Text("lesson: 宝贝.swf"));
    const std::string emojiAfterChinese = utf8(u8"学习😀");
    // The conversion fails only after two characters have converted, yet the check below shows the
    // buffer is unchanged, so no partial output is kept.
    EXPECT_FALSE(appendGbkForm(emojiAfterChinese, buffer));  // fails after writing two characters
    EXPECT_FALSE(appendGbkForm("\xff.swf", buffer));
    EXPECT_EQ(buffer, Text("lesson: 宝贝.swf"));
}

// utf8ToGbk uses a table of its own; every character of the Basic Multilingual Plane must
// convert exactly as the C library's converter does (or fail where it fails).
TEST(CodePages, Utf8ToGbkAgreesWithIconvForEveryCharacter) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int mismatches = 0;
    // Code 0 and the surrogate range are skipped: surrogates have no UTF-8 form of their own.
    for (char32_t cp = 1; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string utf8 = encodeUtf8(cp);
        char out[8];
        char* in = const_cast<char*>(utf8.data());
        std::size_t inLeft = utf8.size();
        char* outPtr = out;
        std::size_t outLeft = sizeof out;
        // Resets the converter's state before each character, so a failure on one code point
        // cannot affect the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // iconv returns (size_t)-1 when it cannot convert.
        const bool converted = iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
        const std::optional<Text> ours = utf8ToGbk(utf8);
        // A code point agrees when both sides give the same bytes, or when both refuse it.
        const bool same = converted ? (ours && *ours == std::string(out, outPtr)) : !ours.has_value();
        // Only the first five mismatches are reported by name, to keep the output short. All of
        // them are still counted for the final check.
        if (!same && ++mismatches <= 5) ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp);
    }
    iconv_close(cd);
    EXPECT_EQ(mismatches, 0);
}

// U+FFFD is written as the bytes FD FF. A truncated sequence gives one replacement. An overlong
// form, an encoded surrogate or a value past U+10FFFF gives one replacement per byte: 2, 3 and 4
// here. A character beyond the basic plane becomes a surrogate pair.
TEST(CodePages, Utf8ToUtf16leReplacesEachInvalidSequence) {
    struct Case {
        const char* what;
        std::string utf8;
        ByteSet expected;
    } const cases[] = {
        {"empty", "", {}},
        {"ascii", "A", {0x41, 0}},
        {"chinese", utf8(u8"宝"), {0x9D, 0x5B}},
        {"beyond the basic plane", utf8(u8"😀"), {0x3D, 0xD8, 0x00, 0xDE}},
        {"byte-order mark dropped", "\xEF\xBB\xBF" "A", {0x41, 0}},
        {"stray byte", "\xff" "A", {0xFD, 0xFF, 0x41, 0}},
        {"truncated sequence is one replacement", "\xe5\xae" "A", {0xFD, 0xFF, 0x41, 0}},
        {"overlong nul", "\xc0\x80", {0xFD, 0xFF, 0xFD, 0xFF}},
        {"encoded surrogate", "\xed\xa0\x80", {0xFD, 0xFF, 0xFD, 0xFF, 0xFD, 0xFF}},
        {"past U+10FFFF", "\xf4\x90\x80\x80", {0xFD, 0xFF, 0xFD, 0xFF, 0xFD, 0xFF, 0xFD, 0xFF}},
        {"truncated at the end", "A\xf0\x9f\x98", {0x41, 0, 0xFD, 0xFF}},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToUtf16le(bytes(c.utf8)), c.expected) << c.what;
}

// Output stops before the first unit that has no GBK form. A nul character, an odd last byte and
// an unpaired surrogate also stop it. A U+FFFD made from a bad UTF-8 byte stops it too, because
// that character has no GBK form.
TEST(CodePages, Utf16leToGbkStopsAtTheFirstCharacterWithoutGbkForm) {
    struct Case {
        const char* what;
        ByteSet utf16le;
        Text expected;
    } const cases[] = {
        {"empty", {}, ""},
        {"all mappable", utf8ToUtf16le(bytes(utf8(u8"版本 4.0.12 宝贝"))), "版本 4.0.12 宝贝"},
        {"emoji", utf8ToUtf16le(bytes(utf8(u8"ab😀cd"))), "ab"},
        {"replacement character", utf8ToUtf16le(bytes("ab\xff" "cd")), "ab"},
        {"nul character", {'a', 0, 0, 0, 'b', 0}, "a"},
        {"nul low byte is not nul", {0x00, 0x4E}, "\xd2\xbb"},  // U+4E00
        {"odd last byte", {'a', 0, 'b'}, "a"},
        {"unpaired surrogate", {'a', 0, 0x3D, 0xD8, 'b', 0}, "a"},
        {"unmappable first", {0x00, 0xAC}, ""},                 // U+AC00 Hangul
    };
    for (const Case& c : cases) EXPECT_EQ(utf16leToGbkUntilUnmappable(c.utf16le), c.expected) << c.what;
}

}  // namespace
}  // namespace velnor
