// The one password comparison: stored hashes, plain values left by the installer or a hand
// edit, and the missing value.
#include <gtest/gtest.h>

#include "parental/password_check.h"
#include "platform/crypto/password_hash.h"

namespace velnor {
namespace {

TEST(PasswordCheck, PlainStoredValuesCompareByteForByte) {
    struct Case {
        Text stored, entry;
        bool accepted;
    };
    // Plain values match only on identical bytes, with no trimming or case folding. An empty
    // stored value accepts only an empty entry.
    const Case cases[] = {
        {"958274", "958274", true},   {"958274", "958274 ", false}, {"958274", " 958274", false},
        {"Ab c", "Ab c", true},       {"Ab c", "ab c", false},      {"Ab c", "Abc", false},
        {"", "", true},               {"", "958274", false},        {"958274", "", false},
        {"宝贝", "宝贝", true},       {"宝贝", "宝", false},
    };
    for (const Case& c : cases) EXPECT_EQ(passwordAccepts(c.stored, c.entry), c.accepted) << c.stored << "|" << c.entry;
}

// The entry must match exactly, down to case and trailing blanks.
TEST(PasswordCheck, AHashAcceptsOnlyItsPassword) {
    const std::optional<Text> hash = hashPassword("Ab c 1");
    ASSERT_TRUE(hash);
    EXPECT_TRUE(isPasswordHash(*hash));
    EXPECT_TRUE(passwordAccepts(*hash, "Ab c 1"));
    // The hash text itself is refused as an entry, so a stored hash is never compared as plain
    // text.
    for (const Text& wrong : {Text("ab c 1"), Text("Ab c 1 "), Text("Ab c"), Text(""), *hash})
        EXPECT_FALSE(passwordAccepts(*hash, wrong)) << wrong;
}

TEST(PasswordCheck, HashesAreSaltedAndNeverHoldThePassword) {
    const Text password = "958274";
    const std::optional<Text> first = hashPassword(password);
    const std::optional<Text> second = hashPassword(password);
    ASSERT_TRUE(first && second);
    // Two hashes of the same password differ, which shows each one carries its own salt.
    EXPECT_NE(*first, *second) << "a fresh salt each time";
    for (const Text& hash : {*first, *second}) {
        EXPECT_EQ(hash.find(password), Text::npos) << hash;
        // No line break in the hash, so it fits on one line of the settings file.
        EXPECT_EQ(hash.find('\n'), Text::npos);
        EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
    }
    // The empty password is a password like any other once hashed.
    const std::optional<Text> empty = hashPassword("");
    ASSERT_TRUE(empty);
    // A hashed empty password accepts only the empty entry, not a blank.
    EXPECT_TRUE(passwordAccepts(*empty, ""));
    EXPECT_FALSE(passwordAccepts(*empty, " "));
}

// The default is recognised as its plain text and through any hash of it, but not with a trailing
// blank or as empty.
TEST(PasswordCheck, TheDefaultPasswordIsKnownPlainOrHashed) {
    EXPECT_EQ(defaultPasswordText(), "958274");
    EXPECT_TRUE(isDefaultPassword("958274"));
    EXPECT_TRUE(isDefaultPassword(*hashPassword("958274")));
    EXPECT_FALSE(isDefaultPassword(*hashPassword("958275")));
    EXPECT_FALSE(isDefaultPassword(""));
    EXPECT_FALSE(isDefaultPassword("958274 "));
}

TEST(PasswordCheck, ADamagedHashMatchesNothing) {
    Text hash = *hashPassword("secret");
    // Flipping the last character to A, or to B if it already was A, always changes it.
    hash.back() = hash.back() == 'A' ? 'B' : 'A';
    EXPECT_FALSE(passwordAccepts(hash, "secret"));
    // A bare prefix is neither a valid hash nor compared as plain, so it matches nothing, not even
    // itself.
    EXPECT_FALSE(passwordAccepts("$argon2id$", ""));
    EXPECT_FALSE(passwordAccepts("$argon2id$", "$argon2id$")) << "a hash-like text is never compared as plain text";
}

}  // namespace
}  // namespace velnor
