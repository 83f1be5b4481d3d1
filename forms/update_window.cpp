// UpdateWindow: both versions, the update notes, and the download of the update program
// with its progress.
#include "forms/online_unit_names.h"
#include "forms/unit_builders.h"
#include "forms/window_descriptions.h"

namespace velnor::forms {
namespace {

using namespace update_units;

// Label text colour; every label made by label() uses it.
constexpr Color kBlack = Color::rgb(0, 0, 0);
constexpr Color kWhite = Color::rgb(255, 255, 255);

// Every label is black on white and sits in the group box by default. Passing {} as the container
// puts it straight on the window instead, as the heading and the hint do.
UnitDesc label(const char* name, Rect rect, Text caption, std::string container = kGroup) {
    UnitDesc d = unit(UnitKind::Label, name, rect, std::move(container));
    d.caption = std::move(caption);
    d.textColor = kBlack;
    d.backColor = kWhite;
    return d;
}

// The group box is appended after the labels, timer, button and bar that already name kGroup as
// their container.
WindowDesc build() {
    WindowDesc w;
    w.name = kUpdateWindow;
    w.rect = {50, 50, 538, 239};
    w.borderStyle = 2;
    w.startPosition = 1;
    w.caption = "青禾星语学习互动乐园自动更新程序";
    w.alwaysOnTop = true;
    // The handler names given here ("initUpdateWindow", "startUpdateDownload",
    // "tickDownloadProgress") must match names registered in registerOnlineHandlers.
    w.handlers[Event::Created] = "initUpdateWindow";

    auto& units = w.units;
    UnitDesc heading = label(kNotesHeading, {360, 8, 104, 16}, "更新内容", {});
    // The heading sits on the window, not in the group box, and its white background is cleared.
    heading.backColor = Color::none();
    heading.font = Font::sized(14, 700);
    units.push_back(heading);

    // This box is read-only and multi-line; initUpdateWindow writes the update page's notes into
    // it.
    UnitDesc notes = unit(UnitKind::EditBox, kNotes, {352, 32, 176, 176});
    notes.multiLine = true;
    notes.editMode = EditMode::ReadOnly;
    notes.textColor = kBlack;
    notes.backColor = kWhite;
    notes.font = Font::faced("宋体", 16);
    units.push_back(notes);

    units.push_back(label(kCurrentVersion, {10, 12, 336, 24}, "当前版本："));
    // The idle timer has no handler, and unit() makes every timer invisible.
    units.push_back(unit(UnitKind::Timer, kIdleTimer, {}, kGroup));

    UnitDesc button = unit(UnitKind::Button, kDownloadButton, {242, 148, 96, 32}, kGroup);
    button.caption = "确定下载更新";
    // This overrides the tab stop that unit() gives every button.
    button.tabStop = false;
    on(button, Event::Clicked, "startUpdateDownload");
    units.push_back(button);

    units.push_back(label(kLatestVersion, {8, 44, 320, 24}, "最新版本："));
    units.push_back(label(kHint, {0, 0, 350, 24}, " 正在进行自动更新 请不要关闭本程序", {}));

    // The range 0 to 100 matches downloadPercent's whole-number percentage, which
    // tickDownloadProgress writes as the bar's position.
    UnitDesc bar = unit(UnitKind::ProgressBar, kProgressBar, {8, 80, 328, 16}, kGroup);
    bar.minimum = 0;
    bar.maximum = 100;
    units.push_back(bar);

    // Word wrap lets this 48-pixel-high label hold the percentage, two line breaks and the outcome
    // text that showOutcome writes.
    UnitDesc progressText = label(kProgressText, {8, 120, 224, 48}, "");
    progressText.wordWrap = true;
    units.push_back(progressText);

    UnitDesc group = unit(UnitKind::GroupBox, kGroup, {-2, 20, 350, 186});
    group.textColor = kBlack;
    group.backColor = kWhite;
    units.push_back(group);

    // The progress timer has no container. Its interval is set to 10 when the transfer starts and
    // to 0 by showOutcome.
    UnitDesc timer = unit(UnitKind::Timer, kProgressTimer, {});
    on(timer, Event::Tick, "tickDownloadProgress");
    units.push_back(timer);

    // Lies beneath the bar and reaches one pixel beyond it on every side: a yellow frame.
    UnitDesc frame = label(kBarFrame, {7, 79, 330, 18}, "");
    // The frame's text colour is cleared; only its yellow background shows around the bar.
    frame.textColor = Color::none();
    frame.backColor = Color::rgb(216, 216, 0);
    units.push_back(frame);
    return w;
}

}  // namespace

// The description is built once, on first call. The reference stays valid for the rest of the
// program.
const WindowDesc& updateWindow() {
    static const WindowDesc desc = build();
    return desc;
}

}  // namespace velnor::forms
