// NoLessonsWindow: the prompt shown when a subject has no lessons, with a link to the online
// sample course and one to the course-download page.
#include "forms/player_unit_names.h"
#include "forms/unit_builders.h"
#include "forms/window_descriptions.h"

namespace velnor::forms {
namespace {

using namespace no_lessons_units;

UnitDesc bigLink(const char* name, Rect rect, const char* caption, Color color, const char* handler) {
    UnitDesc d = unit(UnitKind::Hyperlink, name, rect);
    d.caption = caption;
    d.textColor = color;
    d.font = Font::sized(35, 700);
    // No stored target: the handler writes it when the button goes down, or ends the window.
    on(d, Event::LeftButtonDown, handler);
    return d;
}

WindowDesc build() {
    WindowDesc w;
    w.name = kNoLessonsWindow;
    w.rect = {50, 50, 562, 238};
    w.borderStyle = 2;
    w.startPosition = 1;
    w.caption = "提示！！！";
    w.handlers[Event::Created] = "initNoLessonsWindow";

    auto& units = w.units;
    units.push_back(bigLink(kSampleLink, {24, 168, 216, 40}, "先感受一下", Color::rgb(0, 128, 0), "openSamplePlayer"));

    UnitDesc notice = unit(UnitKind::Label, kNotice, {224, 8, 328, 64});
    notice.caption = "提示：目前软件无课程！";
    notice.textColor = Color::rgb(255, 0, 0);
    notice.font = Font::sized(29, 700);
    notice.alignment = 0;
    notice.wordWrap = false;
    units.push_back(notice);

    units.push_back(
        bigLink(kCourseLink, {272, 160, 280, 48}, "单机课程下载", Color::rgb(0, 0, 255), "setCourseDownloadLink"));

    // Wider than the window: the red band runs across it and is cut at its right edge.
    UnitDesc note = unit(UnitKind::Label, kNote, {0, 104, 728, 56});
    note.caption = "课程文件较大请前往官网单独下载！\r\n（课程永久免费不定期更新-专为0-12岁儿童设计 ）";
    note.textColor = Color::rgb(255, 255, 0);
    note.backColor = Color::rgb(255, 0, 0);
    note.font = Font::sized(24, 700);
    note.alignment = 0;
    note.wordWrap = true;
    units.push_back(note);

    UnitDesc logo = unit(UnitKind::PictureBox, kLogo, {0, 0, 224, 104});
    logo.picture = "nolessons_logo.svg";
    logo.displayMode = 2;
    units.push_back(logo);
    return w;
}

}  // namespace

const WindowDesc& noLessonsWindow() {
    static const WindowDesc desc = build();
    return desc;
}

}  // namespace velnor::forms
