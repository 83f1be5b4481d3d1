// LockWindow: covers the screen when the study time is up. A green frame in its middle
// holds the family picture, the message, the usage time, the password box and two buttons.
#include <string>

#include "forms/default_password.h"
#include "forms/unit_builders.h"
#include "forms/window_descriptions.h"

namespace velnor::forms {
namespace {

constexpr const char* kFrame = "分组框1";
constexpr const char* kPicture = "图片框2";

UnitDesc lockLabel(std::string name, Rect rect, Text caption, Color color, Font font, bool wordWrap) {
    UnitDesc d = unit(UnitKind::Label, std::move(name), rect, kPicture);
    d.caption = std::move(caption);
    d.textColor = color;
    d.font = std::move(font);
    d.wordWrap = wordWrap;
    return d;
}

UnitDesc lockButton(std::string name, Rect rect, Text caption, std::string handler) {
    UnitDesc d = unit(UnitKind::Button, std::move(name), rect, kPicture);
    d.caption = std::move(caption);
    on(d, Event::Clicked, std::move(handler));
    return d;
}

WindowDesc build() {
    WindowDesc w;
    w.name = kLockWindow;
    w.rect = {50, 50, 840, 400};
    w.borderStyle = 0;
    w.startPosition = 3;
    w.alwaysOnTop = true;
    w.pointer = Pointer::LargeLogo;
    // Only the parental password lifts the lock: Alt+F4 and the window system cannot.
    w.ignoresCloseRequests = true;
    // Nothing of the program lies above the lock or takes input beside it, not even a window
    // that was already open and stays on top (the update window).
    w.blocksOtherWindows = true;
    // The parent types the password straight away and confirms it with Enter.
    w.focusOnOpen = "编辑框1";
    w.enterPresses = "按钮1";
    w.handlers[Event::Created] = "initLockWindow";

    auto& units = w.units;
    UnitDesc family = unit(UnitKind::PictureBox, "图片框1", {0, 0, 104, 104}, kPicture);
    family.picture = "pointer_logo_large.svg";
    family.displayMode = 0;
    units.push_back(family);

    units.push_back(lockButton("按钮2", {72, 176, 160, 32}, "退出青禾星语学习互动乐园", "exitFromLockWindow"));
    units.push_back(lockButton("按钮1", {240, 174, 96, 32}, "确定解除", "unlockStudyTime"));

    UnitDesc password = unit(UnitKind::EditBox, "编辑框1", {159, 129, 168, 32}, kPicture);
    password.editMode = EditMode::Password;
    password.textColor = Color::rgb(0, 0, 0);
    password.backColor = Color::rgb(255, 255, 255);
    units.push_back(password);

    const Color black = Color::rgb(0, 0, 0);
    units.push_back(lockLabel("标签1", {0, 135, 160, 32},
                              "  请输入家长密码！默认密码：" + std::to_string(kDefaultParentalPassword), black,
                              Font::sized(16, 700), true));
    units.push_back(lockLabel("标签3", {160, 72, 144, 48}, "00:00:00", Color::rgb(0, 0, 255),
                              Font::faced("宋体", 32, 700), false));
    units.push_back(lockLabel("标签2", {120, 16, 208, 64}, "青禾星语互动乐园:宝贝已到您设置的学习时间了！！",
                              Color::rgb(255, 0, 0), Font::sized(19, 700), true));

    UnitDesc background = unit(UnitKind::PictureBox, kPicture, {0, 0, 344, 216}, kFrame);
    background.picture = "lock_background.svg";
    background.displayMode = 1;
    units.push_back(background);

    UnitDesc frame = unit(UnitKind::GroupBox, kFrame, {464, 16, 344, 216});
    frame.backColor = Color::rgb(0, 224, 128);
    frame.textColor = black;
    units.push_back(frame);
    return w;
}

}  // namespace

const WindowDesc& lockWindow() {
    static const WindowDesc desc = build();
    return desc;
}

}  // namespace velnor::forms
