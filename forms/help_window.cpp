// HelpWindow: five questions parents ask, their answers, and the mail-list offer with its
// subscribe button.
#include "forms/online_unit_names.h"
#include "forms/unit_builders.h"
#include "forms/web_addresses.h"
#include "forms/window_descriptions.h"

namespace velnor::forms {
namespace {

using namespace help_units;

// Questions and the offer: yellow, 16 pixels, bold, one line.
UnitDesc question(const char* name, Rect rect, Text text) {
    // Each question gets its own call, so changing its colour or font here changes all of them at
    // once.
    UnitDesc d = unit(UnitKind::TransparentLabel, name, rect);
    d.caption = std::move(text);
    d.textColor = Color::rgb(255, 255, 0);
    d.font = Font::sized(16, 700);
    return d;
}

// Answers: white, 14 pixels, bold, wrapped within their width.
UnitDesc answer(const char* name, Rect rect, Text text) {
    // wordWrap lets an answer longer than its 504-pixel width break onto its 40-pixel second line
    // instead of being cut off.
    UnitDesc d = unit(UnitKind::TransparentLabel, name, rect);
    d.caption = std::move(text);
    d.textColor = Color::rgb(255, 255, 255);
    d.font = Font::sized(14, 700);
    d.wordWrap = true;
    return d;
}

// Each unit's place on screen comes only from its rect, so the questions and answers can be pushed
// in any order without moving on screen.
WindowDesc build() {
    WindowDesc w;
    w.name = kHelpWindow;
    // The window is placed at 50,50 and is 526 by 507 pixels.
    w.rect = {50, 50, 526, 507};
    w.borderStyle = 2;
    w.startPosition = 1;
    w.caption = "青禾星语学习互动乐园使用帮助";
    w.backColor = Color::rgb(128, 160, 128);

    auto& units = w.units;
    // The mail-list link stays hidden; the subscribe button beside it takes the click through
    // openMailListPage.
    UnitDesc link = unit(UnitKind::Hyperlink, kMailListLink, {104, 432, 168, 32});
    link.visible = false;
    units.push_back(link);

    // The button spans x 336 to 512 and y 424 to 472, inside the 526-pixel width.
    UnitDesc subscribe = unit(UnitKind::GraphicButton, kSubscribeButton, {336, 424, 176, 48});
    subscribe.picture = "subscribe.svg";
    on(subscribe, Event::Clicked, "openMailListPage");
    units.push_back(subscribe);

    // The offer caption calls dvdCourseTitle() once, while the description is built on the first
    // helpWindow() call.
    units.push_back(question("透明标签11", {8, 392, 416, 40}, "订阅领取价值680元的《" + dvdCourseTitle() + "》DVD教材"));
    units.push_back(answer("透明标签10", {0, 360, 504, 40},
                           "   答：有的！官方会不定期的分享出不同年龄段的孩子会或是家长们需要的实用的课程或软件！可以直接定阅！"));
    units.push_back(question("透明标签9", {8, 320, 504, 40}, "4、有没有一些家长教育孩子的课程或是孩子别的课程或教育资料？"));
    units.push_back(answer("透明标签8", {16, 280, 504, 40},
                           "   答：打开家长管理，填写好让孩子学习的时间，填写好家长密码保存就可以了，到时间后会自动关闭学习窗口锁定电脑，要家长密码才可以恢复！"));
    units.push_back(question("透明标签7", {16, 240, 368, 40}, "4、怎么设置家长管理？"));
    units.push_back(answer("透明标签6", {16, 200, 504, 40},
                           "   答：您下载好课程是rar格式的，然后直接解压出来把整个velnor文件夹复制到您软件的安装目录下替换里面的velnor文件夹，重启软件就可以了！"));
    units.push_back(answer("透明标签5", {16, 128, 504, 40}, "答：本软件属于单机版，在没有网络情况下也是正常使用的！"));
    units.push_back(question("透明标签4", {16, 160, 368, 40}, "4、我下载了课程要怎么安装课程呢？"));
    units.push_back(answer("透明标签3", {16, 56, 504, 40},
                           "   答：本软件课程内容比较多，总课时1500左右课程，文件比较大，请去官网下载课程处下载！"));
    units.push_back(question("透明标签2", {16, 88, 368, 40}, "2、软件在没有网络情况下可以使用吗？"));
    units.push_back(question("透明标签1", {16, 16, 368, 40}, "1、为什么软件下载下来运行里面没有课程？"));
    return w;
}

}  // namespace

// Function-local static: build() runs on the first call only, with initialization that is
// thread-safe since C++11. Every caller then gets the same description for the rest of the
// program.
const WindowDesc& helpWindow() {
    static const WindowDesc desc = build();
    return desc;
}

}  // namespace velnor::forms
