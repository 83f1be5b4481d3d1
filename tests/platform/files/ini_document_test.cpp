/*
 * Exercises the in-memory INI routines on whole-file text: findValue looks up one value, withValue
 * returns the text with one value set, and canStore says beforehand whether a section, key and
 * value can be written so that they read back. Names match without regard to case and with
 * surrounding blanks trimmed. A GBK trail byte counts as part of its character, never as a bracket
 * or a letter. The write tests feed each withValue result back to findValue, so every change is
 * also shown to read back.
 */
#include "platform/files/ini_document.h"

#include <gtest/gtest.h>

namespace velnor {
namespace {

using ini::canStore;
using ini::findValue;
using ini::withValue;

// A missing pair gives nullopt, while a key with nothing after '=' gives an empty Text, so callers
// can tell an absent setting from a blank one.
TEST(IniDocument, FindsValuesByCaselessNames) {
    const std::string content =
        "; settings\r\n"
        "top=outside any section\r\n"
        "[家长密码]\r\n"
        "密码=958274\r\n"
        "\r\n"
        "  [ Screen ]  ; trailing text\r\n"
        "  Minutes =  45  \r\n"
        "Quoted=\"  padded \"\r\n"
        "Empty=\r\n"
        "# Minutes=99\r\n"
        "no equals sign\r\n"
        "[screen]\r\n"
        "minutes=second section\r\n"
        "later=only in the second\r\n"
        "[Other]\r\n"
        "minutes=other section\r\n"
        "last=no line end";
    struct Case {
        Text section;
        Text key;
        std::optional<Text> expected;
    } const cases[] = {
        {"家长密码", "密码", Text("958274")},
        {"screen", "minutes", Text("45")},          // blanks trimmed, names caseless
        {"SCREEN", "MINUTES", Text("45")},          // the first occurrence wins
        {" Screen ", " Minutes ", Text("45")},      // names are trimmed like the file's
        {"Screen", "later", Text("only in the second")},  // a repeated section still counts
        {"Screen", "Quoted", Text("  padded ")},    // one pair of quotes removed
        {"Screen", "Empty", Text("")},
        {"Other", "last", Text("no line end")},
        {"Other", "minutes", Text("other section")},
        {"Screen", "# Minutes", std::nullopt},      // comments hold no keys
        {"Screen", "no equals sign", std::nullopt},
        {"", "top", std::nullopt},                  // keys before any section are not read
        {"家长密码", "保护时长", std::nullopt},
        {"Missing", "minutes", std::nullopt},
        {"Screen", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(findValue(content, c.section, c.key), c.expected) << c.section << "/" << c.key;
}

// Read as plain ASCII, the first header would close at its trail byte, and the last two would fold
// to one name under caseless matching. Either way, the lookups would return the wrong values.
TEST(IniDocument, TrailBytesDoNotActAsBracketsOrLetters) {
    // 0x81 0x5D ends in ']' and 0x81 0x41 / 0x81 0x61 end in 'A' / 'a': all single characters.
    const std::string content =
        "[\x81\x5D]\n"
        "k=bracket\n"
        "[\x81\x41]\n"
        "k=upper\n"
        "[\x81\x61]\n"
        "k=lower\n";
    EXPECT_EQ(findValue(content, "\x81\x5D", "k"), Text("bracket"));
    EXPECT_EQ(findValue(content, "\x81\x41", "k"), Text("upper"));
    EXPECT_EQ(findValue(content, "\x81\x61", "k"), Text("lower"));
}

// The header right after the UTF-8 byte order mark must still be recognised as a section.
TEST(IniDocument, ByteOrderMarkBeforeTheFirstSection) {
    EXPECT_EQ(findValue("\xEF\xBB\xBF[a]\nk=v\n", "a", "k"), Text("v"));
}

// The expected texts show the rules. An existing key's line is rewritten in place, keeping the
// blanks before the value but not those after it. A new key goes straight after the section's last
// key line, and a missing section is appended at the end. A new line reuses a line end the text
// already has, or CRLF when it has none.
TEST(IniDocument, WritesChangeOnlyWhatTheyMust) {
    struct Case {
        const char* what;
        std::string before;
        Text section;
        Text key;
        Text value;
        std::string after;
    } const cases[] = {
        {"new file", "", "家长密码", "密码", "958274", "[家长密码]\r\n密码=958274\r\n"},
        {"existing key keeps its spacing and the rest",
         "; top\n[a]\nx = 1 \n\n[b]\nx=2\n", "A", "X", "9",
         "; top\n[a]\nx = 9\n\n[b]\nx=2\n"},
        {"new key after the section's last key, before blank lines",
         "[a]\r\nx=1\r\n; note\r\n\r\n[b]\r\ny=2\r\n", "a", "n", "new",
         "[a]\r\nx=1\r\nn=new\r\n; note\r\n\r\n[b]\r\ny=2\r\n"},
        {"new key in an empty section", "[a]\n[b]\n", "a", "k", "v", "[a]\nk=v\n[b]\n"},
        {"new key after a last line without line end", "[a]\nx=1", "a", "k", "v", "[a]\nx=1\nk=v\n"},
        {"new section after a last line without line end", "[a]\nx=1", "b", "k", "v", "[a]\nx=1\n[b]\nk=v\n"},
        {"line end of the file", "[a]\nx=1\n", "b", "k", "v", "[a]\nx=1\n[b]\nk=v\n"},
        {"no line end in the file", "; only a comment", "b", "k", "v", "; only a comment\r\n[b]\r\nk=v\r\n"},
        {"first of repeated keys", "[a]\nk=1\nk=2\n", "a", "k", "3", "[a]\nk=3\nk=2\n"},
        {"key in a repeated section", "[a]\n[b]\n[a]\nk=1\n", "a", "k", "2", "[a]\n[b]\n[a]\nk=2\n"},
        {"new key goes to the first of repeated sections", "[a]\nx=1\n[a]\ny=1\n", "a", "k", "v",
         "[a]\nx=1\nk=v\n[a]\ny=1\n"},
        {"mixed line ends stay", "[a]\r\nx=1\ny=2\r\n", "a", "y", "3", "[a]\r\nx=1\ny=3\r\n"},
        {"value with blanks is quoted", "[a]\nk=1\n", "a", "k", " 12 ", "[a]\nk=\" 12 \"\n"},
        {"empty value", "[a]\nk=1\n", "a", "k", "", "[a]\nk=\n"},
        {"lone CR at the end", "[a]\nx=1\r", "a", "k", "v", "[a]\nx=1\r\nk=v\n"},
    };
    for (const Case& c : cases) {
        // Every case must be storable, since the round-trip check below only holds for what
        // canStore accepts.
        ASSERT_TRUE(canStore(c.section, c.key, c.value)) << c.what;
        const std::string after = withValue(c.before, c.section, c.key, c.value);
        EXPECT_EQ(after, c.after) << c.what;
        EXPECT_EQ(findValue(after, c.section, c.key), c.value) << c.what;
    }
}

TEST(IniDocument, EveryStorableValueReadsBackUnchanged) {
    // Values a plain writer would mangle: blanks or quotes at either end, comment and section
    // markers, an embedded '=' or tab, a NUL inside (hence the explicit length) and bytes that are
    // not valid GBK.
    const Text values[] = {
        "",        "958274",   "Pass Word", " lead",   "trail ",  "  both  ", "\t",
        "\"",      "\"\"",     "\"quoted\"", "x\"",    "\"x",     "a=b=c",    "; not a comment",
        "# no",    "[x]",      "宝贝密码",  "\x81\x5C", "\x81\x5D", "a\tb",    Text("nul\0inside", 10),
        "\xff\xfe not gbk",
    };
    // Section b repeats key k, so a write that spilled past section a would change what b returns.
    const std::string content = "[a]\nk=old\n[b]\nk=keep\n";
    for (const Text& value : values) {
        ASSERT_TRUE(canStore("a", "k", value)) << value;
        const std::string after = withValue(content, "a", "k", value);
        EXPECT_EQ(findValue(after, "a", "k"), value) << "'" << value << "'";
        EXPECT_EQ(findValue(after, "b", "k"), Text("keep"));
        // Everything from [b] on must stay byte-for-byte the same, not just still readable.
        EXPECT_EQ(after.substr(after.find("[b]")), "[b]\nk=keep\n");
    }
}

// Each refused triple would either read back differently or land under another name: empty or
// blank names, line breaks anywhere, a ']' inside a section, an '=' in a key, or a key that starts
// with a comment or section marker.
TEST(IniDocument, RefusesWhatWouldNotReadBack) {
    struct Case {
        Text section;
        Text key;
        Text value;
    } const cases[] = {
        {"", "k", "v"},       {"  ", "k", "v"},      {"a", "", "v"},       {"a", " ", "v"},
        {"a", "k", "two\nlines"}, {"a", "k", "cr\r"}, {"a\nb", "k", "v"},  {"a", "k\r", "v"},
        {"a]b", "k", "v"},    {"a", "k=1", "v"},     {"a", ";k", "v"},     {"a", "#k", "v"},
        {"a", "[k", "v"},
        // Ends in a lone GBK lead byte: written out, it would swallow the closing ']'.
        // Found by the INI reader's fuzz target (fuzz/corpus/ini_reader/lead_byte_section.bin).
        {"a\xC2", "k", "v"}, {"\x08[\x08\xC2\xC2\xC2", "k", "v"},
    };
    for (const Case& c : cases) EXPECT_FALSE(canStore(c.section, c.key, c.value)) << c.section << "/" << c.key;
    // A ']' that is a GBK trail byte is part of a character and fine.
    EXPECT_TRUE(canStore("\x81\x5D", "k", "v"));
}

}  // namespace
}  // namespace velnor
