// MainWindow: the borderless 1120 x 700 story map with its top bar, the fourteen subject
// buttons, the banner, the usage clock, two web links and the parental panel.
#include <string>

#include "forms/default_password.h"
#include "forms/unit_builders.h"
#include "forms/window_descriptions.h"
#include "forms/web_addresses.h"

namespace velnor::forms {
namespace {

// An empty handler name leaves Clicked unbound. This is how the six top-bar buttons 按钮3 to 按钮8 get
// no click handler in this description.
UnitDesc pictureButton(std::string name, Rect rect, std::string picture, Pointer pointer, std::string handler = {}) {
    UnitDesc d = unit(UnitKind::Button, std::move(name), rect);
    d.picture = std::move(picture);
    d.pointer = pointer;
    if (!handler.empty()) on(d, Event::Clicked, std::move(handler));
    return d;
}

// Both web links share yellow 16-pixel bold text on blue; only the name, rect, caption and target
// differ.
UnitDesc link(std::string name, Rect rect, Text caption, Text target) {
    UnitDesc d = unit(UnitKind::Hyperlink, std::move(name), rect);
    d.caption = std::move(caption);
    d.target = std::move(target);
    d.textColor = Color::rgb(255, 255, 0);
    d.backColor = Color::rgb(0, 136, 255);
    d.font = Font::sized(16, 700);
    return d;
}

// Every panel label names 家长分组框1 as its container. A default Font{} is passed when the caller
// gives none.
UnitDesc panelLabel(std::string name, Rect rect, Text caption, Color color, Font font = {}) {
    UnitDesc d = unit(UnitKind::Label, std::move(name), rect, "家长分组框1");
    d.caption = std::move(caption);
    d.textColor = color;
    d.font = font;
    return d;
}

// maxLength bounds what can be typed: 16 for each password box and 3 for the minutes box. With
// Integer mode, 3 characters allow at most 999 minutes.
UnitDesc panelEdit(std::string name, Rect rect, int maxLength, EditMode mode) {
    UnitDesc d = unit(UnitKind::EditBox, std::move(name), rect, "家长分组框1");
    d.maxLength = maxLength;
    d.editMode = mode;
    d.textColor = Color::rgb(0, 0, 0);
    d.backColor = Color::rgb(255, 255, 255);
    return d;
}

// Each panel button binds exactly one Clicked handler by name; the caption is only its text.
UnitDesc panelButton(std::string name, Rect rect, Text caption, std::string handler) {
    UnitDesc d = unit(UnitKind::Button, std::move(name), rect, "家长分组框1");
    d.caption = std::move(caption);
    on(d, Event::Clicked, std::move(handler));
    return d;
}

// The parental panel's fourteen units, in their own stacking order.
void addParentalPanel(std::vector<UnitDesc>& units) {
    const Color black = Color::rgb(0, 0, 0);
    const Color magenta = Color::rgb(255, 0, 255);

    // Interval 1000 makes this timer tick once a second. No Tick handler is bound in this
    // description.
    UnitDesc timer = unit(UnitKind::Timer, "时钟1", {312, 16, 24, 24}, "家长分组框1");
    timer.interval = 1000;
    units.push_back(timer);

    // Hidden, so its caption is never shown and serves only as a value kept on the form.
    UnitDesc versionId = panelLabel("版本识别标签", {344, 24, 48, 40}, "40011", black);
    versionId.visible = false;
    units.push_back(versionId);

    units.push_back(panelLabel("标签1", {16, 16, 288, 24}, "青禾星语学习互动乐园4.0.11 正式版", Color::rgb(0, 0, 255),
                               Font::sized(14, 700)));
    units.push_back(panelButton("按钮1", {344, 120, 48, 24}, "改密码", "changeParentalPassword"));
    units.push_back(panelLabel("标签6", {24, 136, 120, 32}, "要修改的新密码：", black, Font::sized(16)));
    units.push_back(panelEdit("编辑框2", {154, 144, 168, 24}, 16, EditMode::Normal));
    // The digits are converted once and used twice, in the reminder caption and as the
    // old-password box's initial content. Both therefore follow kDefaultParentalPassword.
    const Text defaultPassword = std::to_string(kDefaultParentalPassword);
    units.push_back(panelLabel("标签5", {168, 126, 120, 16}, "默认密码：" + defaultPassword, black));

    // Password mode masks the prefilled digits, so the box shows the default password only as
    // masked characters.
    UnitDesc oldPassword = panelEdit("编辑框1", {155, 96, 168, 24}, 16, EditMode::Password);
    oldPassword.content = defaultPassword;
    units.push_back(oldPassword);

    units.push_back(panelLabel("标签4", {24, 88, 128, 32}, "旧密码/家长密码：", black, Font::sized(16)));
    units.push_back(panelLabel("标签3", {264, 51, 48, 24}, "分钟", magenta, Font::sized(20, 700)));
    units.push_back(panelButton("设定取消按钮", {336, 176, 56, 24}, "取消", "cancelParentalPanel"));
    units.push_back(panelButton("设定保存按钮1", {256, 176, 72, 24}, "保存", "saveStudyTimeSetting"));

    // Integer mode with maxLength 3 limits the entry to whole numbers of up to three digits, 0 to
    // 999.
    UnitDesc minutes = panelEdit("时间编辑框1", {208, 52, 40, 24}, 3, EditMode::Integer);
    minutes.alignment = 1;
    minutes.textColor = Color::rgb(0, 0, 255);
    minutes.font = Font::sized(16);
    units.push_back(minutes);

    units.push_back(panelLabel("标签2", {8, 48, 192, 32}, "宝贝眼睛保护时间：", magenta, Font::sized(21, 700)));
}

// One row of kSubjects; build() passes its fields to pictureButton with the Teacher pointer.
struct SubjectButton {
    const char* unit;
    Rect rect;
    const char* picture;
    const char* handler;
};

// z-order 18 to 31: each lies on one of the map's painted place names.
const SubjectButton kSubjects[] = {
    {"英文儿歌", {136, 264, 117, 39}, "tag_yweg.svg", "openSubjectYweg"},
    {"英语游戏", {560, 328, 115, 41}, "tag_yyyx.svg", "openSubjectYyyx"},
    {"语文游戏", {688, 520, 145, 42}, "tag_ywyx.svg", "openSubjectYwyx"},
    {"数学游戏", {464, 504, 105, 40}, "tag_sxyx.svg", "openSubjectSxyx"},
    {"涂色拼图", {184, 408, 229, 41}, "tag_tspt.svg", "openSubjectTspt"},
    {"童话故事", {720, 312, 119, 32}, "tag_thgs.svg", "openSubjectThgs"},
    {"益智游戏", {824, 200, 100, 35}, "tag_yzyx.svg", "openSubjectYzyx"},
    {"学拼音", {936, 248, 115, 35}, "tag_xpy.svg", "openSubjectXpy"},
    {"中文童谣", {128, 536, 160, 43}, "tag_zwty.svg", "openSubjectZwty"},
    {"识字", {384, 304, 93, 41}, "tag_sz.svg", "openSubjectSz"},
    {"小故事", {608, 408, 147, 35}, "tag_xgs.svg", "openSubjectXgs"},
    {"中文儿歌", {32, 392, 104, 41}, "tag_zweg.svg", "openSubjectZweg"},
    {"学古诗", {408, 624, 196, 35}, "tag_xgsc.svg", "openSubjectXgsc"},
    {"学英语", {376, 216, 105, 42}, "tag_xxyy.svg", "openSubjectXxyy"},
};

// Counting only units placed directly on the window, from 1, the subjects follow 17 such units and
// so take 18 to 31. The full-window map comes last at 32, and the panel's fourteen children are
// not counted.
WindowDesc build() {
    WindowDesc w;
    w.name = kMainWindow;
    w.rect = {0, 0, 1120, 700};
    w.borderStyle = 0;
    w.startPosition = 1;
    w.caption = "青禾星语学习互动乐园";
    w.picture = "story_map.svg";
    w.music = "theme.mid";
    w.icon = "icon_family.svg";  // 128 x 128, the family of the logo
    w.pointer = Pointer::Logo;
    w.handlers[Event::Created] = "initMainWindow";

    auto& units = w.units;
    UnitDesc banner = unit(UnitKind::PictureBox, "图片框1", {0, 0, 312, 176});
    banner.picture = "banner.svg";
    banner.displayMode = 1;
    units.push_back(banner);

    units.push_back(link("超级链接框2", {136, 672, 152, 32}, "青禾星语官方网站", makerSiteAddress()));
    units.push_back(pictureButton("按钮8", {872, 24, 72, 80}, "topbar_fullscreen.svg", Pointer::Default));
    units.push_back(pictureButton("按钮7", {952, 24, 72, 80}, "topbar_sound_off.svg", Pointer::Default));
    units.push_back(pictureButton("按钮6", {632, 24, 72, 80}, "topbar_literacy.svg", Pointer::Default));
    units.push_back(pictureButton("按钮5", {552, 24, 72, 80}, "topbar_reading.svg", Pointer::Default));
    units.push_back(pictureButton("按钮4", {472, 24, 72, 80}, "topbar_pinyin.svg", Pointer::Default));
    units.push_back(pictureButton("按钮3", {392, 24, 72, 80}, "topbar_enlightenment.svg", Pointer::Default));
    units.push_back(pictureButton("更多按钮2", {312, 24, 72, 80}, "topbar_more_stories.svg", Pointer::Hand,
                                  "openSubjectCustom"));

    // Hidden label with a two-digit caption; no handler is bound to it here.
    UnitDesc hiddenClock = unit(UnitKind::Label, "时间标签2", {184, 72, 16, 24});
    hiddenClock.caption = "00";
    hiddenClock.textColor = Color::rgb(0, 0, 0);
    hiddenClock.visible = false;
    units.push_back(hiddenClock);

    // Zero-sized timer bound to tickUsageClock. Unlike the panel's 时钟1, no interval is set in this
    // description.
    UnitDesc usageTimer = unit(UnitKind::Timer, "时钟2", {0, 0, 0, 0});
    on(usageTimer, Event::Tick, "tickUsageClock");
    units.push_back(usageTimer);

    // Usage clock drawn over clock_strip.svg, starting at 00:00:00 in 35-pixel bold text.
    UnitDesc clock = unit(UnitKind::Label, "时间标签1", {0, 176, 216, 56});
    clock.caption = "00:00:00";
    clock.picture = "clock_strip.svg";
    clock.textColor = Color::rgb(255, 168, 255);
    clock.font = Font::sized(35, 700);
    clock.alignment = 2;
    units.push_back(clock);

    units.push_back(link("超级链接框1", {960, 328, 128, 32}, "青禾星语聚划算", shopDealAddress()));

    // The group box is pushed just before the fourteen units that name it as their container.
    units.push_back(unit(UnitKind::GroupBox, "家长分组框1", {392, 104, 400, 208}));
    addParentalPanel(units);

    units.push_back(pictureButton("使用帮助", {792, 24, 80, 80}, "topbar_help.svg", Pointer::Hand, "toggleHelpWindow"));
    units.push_back(pictureButton("家长管理", {712, 24, 72, 80}, "topbar_parents.svg", Pointer::Hand,
                                  "toggleParentalPanel"));
    units.push_back(pictureButton("退出", {1024, 24, 72, 80}, "topbar_exit.svg", Pointer::Hand, "confirmExit"));
    // Each of the fourteen kSubjects rows becomes one button with the Teacher pointer and its own
    // open handler.
    for (const SubjectButton& s : kSubjects)
        units.push_back(pictureButton(s.unit, s.rect, s.picture, Pointer::Teacher, s.handler));

    // The 1120 x 700 map is pushed after every button. It repeats the window's picture and Logo
    // pointer.
    UnitDesc map = unit(UnitKind::PictureBox, "图片框2", {0, 0, 1120, 700});
    map.picture = "story_map.svg";
    map.displayMode = 0;
    map.pointer = Pointer::Logo;
    units.push_back(map);
    return w;
}

}  // namespace

// Same lazy static as the other accessors: built once on first call.
const WindowDesc& mainWindow() {
    static const WindowDesc desc = build();
    return desc;
}

// Lists the seven window descriptions, MainWindow first. Calling each accessor also builds any
// description not yet built, so a sample-lesson title too long for its column throws here.
std::vector<const WindowDesc*> allWindows() {
    return {&mainWindow(), &playerWindow(), &sampleCourseWindow(), &lockWindow(), &noLessonsWindow(), &updateWindow(),
            &helpWindow()};
}

}  // namespace velnor::forms
