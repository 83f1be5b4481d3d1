// HelpWindow: its texts, opening and closing by MainWindow's help button and by its title
// bar, and the mail-list page opened by the subscribe button.
#include <gtest/gtest.h>

#include "forms/online_unit_names.h"
#include "forms/web_addresses.h"
#include "forms/window_descriptions.h"
#include "tests/support/test_program.h"

namespace velnor::testing {
namespace {

// Copies of the window names held as std::string, used as the first argument of every user action
// below.
const std::string kMain = forms::kMainWindow;
const std::string kHelp = forms::kHelpWindow;
using namespace forms::help_units;

// Reads every caption the help window shows and compares it with the stored text, then checks the
// window description itself: thirteen units in z-order, with the hidden mail-list link first and
// the first label last.
TEST(HelpWindow, ShowsTheQuestionsAndAnswersAsStored) {
    TestProgram p;
    p.start();
    ASSERT_TRUE(p.user.click(kMain, "使用帮助"));
    ASSERT_TRUE(p.user.isOpen(kHelp));
    // The last caption is built around the title that forms::dvdCourseTitle() returns, so this
    // expectation follows that title when it changes.
    const std::pair<const char*, Text> texts[] = {
        {"透明标签1", "1、为什么软件下载下来运行里面没有课程？"},
        {"透明标签3", "   答：本软件课程内容比较多，总课时1500左右课程，文件比较大，请去官网下载课程处下载！"},
        {"透明标签2", "2、软件在没有网络情况下可以使用吗？"},
        {"透明标签5", "答：本软件属于单机版，在没有网络情况下也是正常使用的！"},
        {"透明标签4", "4、我下载了课程要怎么安装课程呢？"},
        {"透明标签6", "   答：您下载好课程是rar格式的，然后直接解压出来把整个velnor文件夹复制到您软件的安装目录下替换里面的velnor文件夹，重启软件就可以了！"},
        {"透明标签7", "4、怎么设置家长管理？"},
        {"透明标签8", "   答：打开家长管理，填写好让孩子学习的时间，填写好家长密码保存就可以了，到时间后会自动关闭学习窗口锁定电脑，要家长密码才可以恢复！"},
        {"透明标签9", "4、有没有一些家长教育孩子的课程或是孩子别的课程或教育资料？"},
        {"透明标签10", "   答：有的！官方会不定期的分享出不同年龄段的孩子会或是家长们需要的实用的课程或软件！可以直接定阅！"},
        {"透明标签11", "订阅领取价值680元的《" + forms::dvdCourseTitle() + "》DVD教材"},
    };
    // The unit name is streamed into each failure message, so a mismatch names the label that
    // differed.
    for (const auto& [unit, text] : texts) EXPECT_EQ(p.user.readText(kHelp, unit, Role::Caption), text) << unit;
    // An empty unit name addresses the window itself, so this reads its title.
    EXPECT_EQ(p.user.readText(kHelp, "", Role::Caption), "青禾星语学习互动乐园使用帮助");
    EXPECT_FALSE(p.user.readBool(kHelp, kMailListLink, Role::Visible));

    const WindowDesc& desc = forms::helpWindow();
    // The description is checked whole, so adding or removing any unit breaks this count.
    EXPECT_EQ(desc.units.size(), 13u);
    EXPECT_EQ(desc.units.front().name, kMailListLink) << "z-order: the hidden link on top";
    EXPECT_EQ(desc.units.back().name, "透明标签1");
}

// The first click of the help button opens the window and the second closes it. After a close
// through the title bar, the button must still open it again, and no message box may appear along
// the way.
TEST(HelpWindow, HelpButtonTogglesItAndTheTitleBarClosesIt) {
    TestProgram p;
    p.start();
    ASSERT_TRUE(p.user.click(kMain, "使用帮助"));
    EXPECT_TRUE(p.user.isOpen(kHelp));
    ASSERT_TRUE(p.user.click(kMain, "使用帮助"));
    EXPECT_FALSE(p.user.isOpen(kHelp));

    ASSERT_TRUE(p.user.click(kMain, "使用帮助"));
    p.user.close(kHelp);
    EXPECT_FALSE(p.user.isOpen(kHelp));
    ASSERT_TRUE(p.user.click(kMain, "使用帮助"));
    EXPECT_TRUE(p.user.isOpen(kHelp)) << "opens afresh after a close by its title bar";
    EXPECT_TRUE(p.backend.messages().empty());

    ASSERT_TRUE(p.user.click(kMain, "识字"));  // the player hides MainWindow
    EXPECT_TRUE(p.user.isOpen(forms::kPlayerWindow));
    EXPECT_TRUE(p.user.isOpen(kHelp)) << "the help window stays";
}

// Two clicks must record two page openings, so the button opens the page on every press. The click
// leaves the hidden link hidden and keeps the window open.
TEST(HelpWindow, EverySubscribeClickOpensTheMailListPage) {
    TestProgram p;
    p.start();
    ASSERT_TRUE(p.user.click(kMain, "使用帮助"));
    ASSERT_TRUE(p.user.click(kHelp, kSubscribeButton));
    ASSERT_TRUE(p.user.click(kHelp, kSubscribeButton));
    const Text page = forms::mailListPageAddress();
    // Only a fixed part of the address is checked here; the recorded URLs are compared with the
    // whole address below.
    EXPECT_NE(page.find("/cgi-bin/qf_invite?id="), Text::npos);
    EXPECT_EQ(p.backend.openedUrls(), (std::vector<Text>{page, page}));
    EXPECT_TRUE(p.user.isOpen(kHelp));
    EXPECT_FALSE(p.user.readBool(kHelp, kMailListLink, Role::Visible));
}

}  // namespace
}  // namespace velnor::testing
