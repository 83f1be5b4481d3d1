#include "platform/files/wildcard.h"

#include <gtest/gtest.h>

#include <string>

namespace velnor {
namespace {

TEST(Wildcard, MatchesLikeTheOldPlatform) {
    struct Case {
        std::u32string pattern;
        std::u32string name;
        bool matches;
    } const cases[] = {
        {U"*.swf", U"a.swf", true},
        {U"*.swf", U"A.SWF", true},          // ASCII letters in either case
        {U"*.SWF", U"a.swf", true},
        {U"*.swf", U"a.swf.swf", true},
        {U"*.swf", U".swf", true},           // '*' matches nothing too
        {U"*.swf", U"a.swfx", false},
        {U"*.swf", U"a.sw", false},
        {U"*.swf", U"swf", false},
        {U"?.swf", U"a.swf", true},
        {U"?.swf", U"\u5B9D.swf", true},     // one Chinese character is one '?'
        {U"?.swf", U"ab.swf", false},
        {U"?.swf", U".swf", false},
        {U"a*b*c", U"aXbYbZc", true},
        {U"a*b*c", U"aXbYbZ", false},
        {U"*", U"anything", true},
        {U"**", U"x", true},
        {U"peizi.ini", U"PEIZI.INI", true},
        {U"\u5B9D*", U"\u5B9E", false},      // other characters only match themselves
        {U"\u00E9", U"\u00C9", false},       // case folding is ASCII only
        {U"[ab].swf", U"a.swf", false},      // brackets are ordinary characters
        {U"[ab].swf", U"[ab].swf", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wildcardMatches(c.pattern, c.name), c.matches)
            << std::string(c.pattern.begin(), c.pattern.end()) << " vs " << std::string(c.name.begin(), c.name.end());
    }
}

TEST(Wildcard, ManyStarsDoNotBacktrackWithoutEnd) {
    // An exponential matcher would not finish this.
    const std::u32string pattern = U"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b";
    const std::u32string name(5000, U'a');
    EXPECT_FALSE(wildcardMatches(pattern, name));
}

}  // namespace
}  // namespace velnor
