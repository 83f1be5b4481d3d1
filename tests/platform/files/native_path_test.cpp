#include "platform/files/native_path.h"

#include <gtest/gtest.h>

#include "tests/platform/files/temp_folder.h"

namespace velnor {
namespace {

using testing::utf8;

TEST(NativePath, MapsSeparatorsAndConvertsToUtf8) {
    struct Case {
        const char* what;
        Text gbk;
        std::string expected;
    } const cases[] = {
        {"empty", "", ""},
        {"relative part", "\\fne\\peizi.ini", "/fne/peizi.ini"},
        {"folder and relative part", "/opt/velnor\\velnor\\sz\\", "/opt/velnor/velnor/sz/"},
        {"chinese names", "/opt\\课程\\宝贝.swf", "/opt/" + utf8(u8"课程") + "/" + utf8(u8"宝贝") + ".swf"},
        // 0x81 0x5C is one character whose trail byte is a backslash: not a separator.
        {"backslash trail byte", "/opt\\\x81\x5C\\a", "/opt/" + utf8(u8"乗") + "/a"},
        {"bytes that are not GBK", "/opt\\\xff.ini", "/opt/" + utf8(u8"\uFFFD") + ".ini"},
    };
    for (const Case& c : cases) EXPECT_EQ(nativePath(c.gbk), c.expected) << c.what;
}

}  // namespace
}  // namespace velnor
