// Subject buttons record their lesson folder before the player opens.
#include <gtest/gtest.h>

#include "tests/support/test_program.h"

namespace velnor::testing {
namespace {

TEST(SubjectNavigation, EachButtonRecordsItsFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"识字", "\\velnor\\sz\\"},        {"更多按钮2", "\\velnor\\自定义\\"}, {"英文儿歌", "\\velnor\\yweg\\"},
        {"英语游戏", "\\velnor\\yyyx\\"},  {"语文游戏", "\\velnor\\ywyx\\"},   {"数学游戏", "\\velnor\\sxyx\\"},
        {"涂色拼图", "\\velnor\\tspt\\"},  {"童话故事", "\\velnor\\thgs\\"},   {"益智游戏", "\\velnor\\yzyx\\"},
        {"学拼音", "\\velnor\\xpy\\"},     {"中文童谣", "\\velnor\\zwty\\"},   {"小故事", "\\velnor\\xgs\\"},
        {"中文儿歌", "\\velnor\\zweg\\"},  {"学古诗", "\\velnor\\xgsc\\"},     {"学英语", "\\velnor\\xxyy\\"},
    };
    for (auto [button, folder] : cases) {
        // A fresh program is made for each button, so a folder left by an earlier click cannot
        // pass the check.
        TestProgram p;
        p.start();
        ASSERT_TRUE(p.user.click("MainWindow", button)) << button;
        // Each folder starts and ends with a backslash, matching the program folder + lessonFolder
        // + name + ".swf" path the player builds.
        EXPECT_EQ(p.program.state.lessonFolder, folder) << button;
    }
}

TEST(SubjectNavigation, TheCustomFolderIsGbk) {
    TestProgram p;
    p.start();
    p.user.click("MainWindow", "更多按钮2");
    // The expected value is written as byte escapes, so the check holds whatever encoding this
    // source file is saved in.
    EXPECT_EQ(p.program.state.lessonFolder, "\\velnor\\\xD7\xD4\xB6\xA8\xD2\xE5\\");
}

}  // namespace
}  // namespace velnor::testing
