/*
 * Checks the numeric helpers. truncateToInt cuts toward zero and saturates at the int limits, with
 * NaN giving 0. roundTo takes halves away from zero at a decimal place count, which may be
 * negative. toText writes numbers as plain decimals with no exponent. textToInt reads the leading
 * signed number of a text and saturates.
 */
#include "platform/text/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace velnor {
namespace {

TEST(Numbers, QuotientsAndProductsAreRoundedToDoubleBeforeTruncation) {
    // Operands through volatile: the arithmetic happens at run time, as in the program.
    volatile double width = 1120;
    volatile double ratio = 1.6;
    volatile double part = 29;
    volatile double thousand = 1001;
    // 1001 / 1.6 is 625.625, which truncates to 625. For the third check, 29 / 100.0 * 100 comes
    // out just below 29 in double, so truncation gives 28.
    EXPECT_EQ(truncateToInt(width / ratio), 700);
    EXPECT_EQ(truncateToInt(thousand / ratio), 625);
    EXPECT_EQ(truncateToInt(part / 100.0 * 100), 28);
}

// Values past the int range, including the infinities, clamp to INT_MAX or INT_MIN. NaN gives 0.
TEST(Numbers, TruncateGoesTowardZeroAndSaturates) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        int expected;
    } const cases[] = {
        {0.0, 0},           {-0.0, 0},          {2.999, 2},          {-2.999, -2},
        {0.5, 0},           {-0.5, 0},          {2147483647.9, INT_MAX},
        {2147483648.0, INT_MAX}, {1e300, INT_MAX}, {inf, INT_MAX},
        {-2147483648.9, INT_MIN}, {-1e300, INT_MIN}, {-inf, INT_MIN},
        {std::nan(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(truncateToInt(c.x), c.expected) << c.x;
}

// Negative places round to tens or hundreds: 1250 at -2 gives 1300 and 49 gives 0. A very large
// place count leaves 7.0 unchanged, and a very negative one gives 0.
TEST(Numbers, RoundToTakesHalvesAwayFromZero) {
    struct Case {
        double x;
        int places;
        double expected;
    } const cases[] = {
        {2.5, 0, 3.0},       {-2.5, 0, -3.0},     {0.5, 0, 1.0},       {1.49999, 0, 1.0},
        {0.125, 2, 0.13},    {-0.125, 2, -0.13},  // exact halves in binary
        {1.234, 1, 1.2},     {1.25, 1, 1.3},      {1234.5678, 2, 1234.57},
        // 2.675 is stored just below 2.675; x*100 rounds up to 267.5 in double, which a
        // naive round would take to 2.68.
        {2.675, 2, 2.67},    {8.345, 2, 8.35},
        {1250, -2, 1300},    {-1250, -2, -1300},  {1249, -2, 1200},    {49, -2, 0},
        {7.0, 400, 7.0},     {123.0, -400, 0.0},
        {1e300, 2, 1e300},   // already whole at this scale
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundTo(c.x, c.places), c.expected) << c.x << " to " << c.places << " places";
    }
    EXPECT_TRUE(std::isnan(roundTo(std::nan(""), 2)));
    EXPECT_EQ(roundTo(std::numeric_limits<double>::infinity(), 0), std::numeric_limits<double>::infinity());
}

// No exponent form appears: 1e20 is written as 21 digits, and 1e-7 as a decimal with leading
// zeros. Negative zero is written as "0".
TEST(Numbers, ToTextWritesPlainDecimals) {
    EXPECT_EQ(toText(0), "0");
    EXPECT_EQ(toText(-42), "-42");
    EXPECT_EQ(toText(INT_MIN), "-2147483648");
    struct Case {
        double x;
        Text expected;
    } const cases[] = {
        {700.0, "700"},     {-3.0, "-3"},       {0.0, "0"},          {-0.0, "0"},
        {1e20, "100000000000000000000"},        {0.1, "0.1"},        {2.5, "2.5"},
        {1.0 / 3, "0.3333333333333333"},        {1e-7, "0.0000001"}, {-0.75, "-0.75"},
        {std::numeric_limits<double>::infinity(), "inf"},             {std::nan(""), "nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(toText(c.x), c.expected);
    // The longest plain forms still fit.
    EXPECT_EQ(toText(std::numeric_limits<double>::max()).size(), 309u);
    EXPECT_EQ(toText(std::numeric_limits<double>::denorm_min()).back(), '5');
}

// Leading whitespace is skipped and one sign may follow, but only if a digit comes right after it:
// " - 4" and "--4" give 0. Reading stops at the first non-digit, such as '.', a space or a nul,
// and results past the int range saturate.
TEST(Numbers, TextToIntReadsTheLeadingNumber) {
    struct Case {
        Text text;
        int expected;
    } const cases[] = {
        {"", 0},              {"0", 0},                 {"45", 45},
        {"  45", 45},         {"\t\r\n45", 45},         {"+45", 45},
        {"-45", -45},         {"45 minutes", 45},       {"12.9", 12},
        {"abc", 0},           {"-", 0},                 {" - 4", 0},
        {"--4", 0},           {"4-5", 4},               {"0045", 45},
        {"2147483647", INT_MAX},  {"2147483648", INT_MAX},  {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN}, {"-99999999999999999999", INT_MIN},
        {"\xa3\xb4\xa3\xb5", 0},  // full-width digits are not digits
        {Text("7\0" "8", 3), 7},
    };
    for (const Case& c : cases) EXPECT_EQ(textToInt(c.text), c.expected) << "'" << c.text << "'";
}

}  // namespace
}  // namespace velnor
