// PlayerWindow and its twin SampleCourseWindow: one layout, the same units under the same
// names. The twin has no study-time timer, stores the online lessons and a list top of 8,
// and binds the twin handlers; everything else is built by the same code.
#include "forms/player_unit_names.h"
#include "forms/sample_course.h"
#include "forms/unit_builders.h"
#include "forms/web_addresses.h"
#include "forms/window_descriptions.h"

namespace velnor::forms {
namespace {

using namespace player_units;

// Everything in which the two descriptions differ.
struct PlayerVariant {
    // Window name, either kPlayerWindow or kSampleCourseWindow.
    const char* window;
    // True only for PlayerWindow; it adds 时钟2, bound to onStudyTimeUp.
    bool hasStudyTimer;
    const char* linkCaption;
    // Top edge of the lesson list: 64 for PlayerWindow and 8 for the twin. With its height of 640,
    // the list ends at y 704 or y 648.
    int listTop;
    // When true, the list is filled at build time from sampleCourseItems(); otherwise build() sets
    // no items.
    bool storesSampleLessons;
    // Handler names, in the order of the units that bind them.
    const char* created;
    // Bound to MayClose; the other handlers are bound to the events or units listed in build().
    const char* mayClose;
    const char* firstActivated;  // none for the twin
    const char* setDownloadLink;
    const char* togglePlayList;
    const char* tick;
    const char* selectLoopOne;
    const char* selectLoopAll;
    const char* pause;
    const char* next;
    const char* previous;
    const char* toggleFullScreen;
    const char* resume;
    const char* playSelected;
    const char* enterFullScreen;
};

// Values are positional in the struct's field order. Every handler is a const char*, so two names
// swapped here still compile and bind the wrong handlers.
const PlayerVariant kPlayer = {
    kPlayerWindow, true, "青禾星语互动乐园课程下载/软件更新》》", 64, false,
    "initPlayerWindow", "closePlayerWindow", "onPlayerFirstActivated", "setPlayerDownloadLink",
    "togglePlayList", "tickPlayback", "selectLoopOne", "selectLoopAll", "pausePlayback", "playNextLesson",
    "playPreviousLesson", "toggleFullScreen", "resumePlayback", "playSelectedLesson", "enterFullScreen",
};

// The null firstActivated makes build() skip that event entirely. Together with hasStudyTimer
// false, this is where the twin's event table and unit list differ.
const PlayerVariant kSample = {
    kSampleCourseWindow, false, "青禾星语互动乐园课程下载/软件更新》》……", 8, true,
    "initSampleCourseWindow", "closeSampleCourseWindow", nullptr, "setSampleDownloadLink",
    "toggleSamplePlayList", "tickSamplePlayback", "selectSampleLoopOne", "selectSampleLoopAll",
    "pauseSamplePlayback", "playNextSampleLesson", "playPreviousSampleLesson", "toggleSampleFullScreen",
    "resumeSamplePlayback", "playSelectedSampleLesson", "enterSampleFullScreen",
};

// Shared by the control bar and the lesson list backgrounds.
const Color kBarGreen = Color::rgb(216, 255, 162);

// A 40 x 40 picture button of the control bar (or, for the list button, of the window).
UnitDesc pictureButton(UnitKind kind, const char* name, Rect rect, const char* picture, const char* handler,
                       const char* container = kControlBar) {
    // The container defaults to the control bar; the list button passes an empty container to sit
    // on the window itself.
    UnitDesc d = unit(kind, name, rect, container);
    d.picture = picture;
    d.pointer = Pointer::Logo;
    on(d, Event::Clicked, handler);
    return d;
}

UnitDesc loopRadio(const char* name, const char* caption, const char* picture, const char* handler) {
    // Both loop radios get the same rect {272, 8, 40, 40}, so only their pictures and handlers
    // tell them apart.
    UnitDesc d = pictureButton(UnitKind::RadioButton, name, {272, 8, 40, 40}, picture, handler);
    d.caption = caption;  // stored, not shown
    d.font = Font::sized(16);
    return d;
}

// Builds either window from a variant; every field not taken from PlayerVariant is identical for
// both.
WindowDesc build(const PlayerVariant& v) {
    WindowDesc w;
    w.name = v.window;
    w.rect = {50, 50, 1000, 721};
    w.borderStyle = 2;
    w.startPosition = 0;
    w.handlers[Event::Created] = v.created;
    w.handlers[Event::MayClose] = v.mayClose;
    // Bound only when the variant names a handler, so the twin's handler map has no FirstActivated
    // entry.
    if (v.firstActivated) w.handlers[Event::FirstActivated] = v.firstActivated;

    auto& units = w.units;
    // Present only when hasStudyTimer is true, so PlayerWindow holds one more unit than its twin.
    if (v.hasStudyTimer) {
        UnitDesc studyTimer = unit(UnitKind::Timer, kStudyTimer, {832, 600, 24, 40});
        studyTimer.interval = 0;  // stopped until armed
        on(studyTimer, Event::Tick, "onStudyTimeUp");
        units.push_back(studyTimer);
    }

    UnitDesc link = unit(UnitKind::Hyperlink, kDownloadLink, {328, 16, 384, 24}, kControlBar);
    link.caption = v.linkCaption;
    link.textColor = Color::rgb(0, 0, 255);
    link.backColor = Color::rgb(128, 255, 128);
    link.font = Font::sized(19);
    // Both variants store the same target; only the caption and the LeftButtonDown handler differ.
    link.target = coursePageLongAddress();
    on(link, Event::LeftButtonDown, v.setDownloadLink);
    units.push_back(link);

    UnitDesc loopCaption = unit(UnitKind::Label, kLoopCaption, {168, 8, 104, 40}, kControlBar);
    loopCaption.caption = "选择循环类型";
    loopCaption.textColor = Color::rgb(0, 0, 0);
    loopCaption.font = Font::sized(16, 700);
    units.push_back(loopCaption);

    UnitDesc showList = pictureButton(UnitKind::Button, kShowList, {656, 536, 40, 40}, "button_list.svg",
                                      v.togglePlayList, "");
    showList.pointer = Pointer::Default;
    showList.caption = "按钮";  // stored, not shown
    showList.visible = false;   // shown in full screen only
    units.push_back(showList);

    // Minimum 0 and maximum 99 give 100 steps; the bar starts at 0.
    UnitDesc progress = unit(UnitKind::ProgressBar, kProgressBar, {0, 648, 800, 10});
    progress.minimum = 0;
    progress.maximum = 99;
    progress.position = 0;
    units.push_back(progress);

    // Ticks every 10 ms from creation, calling v.tick. For PlayerWindow that is tickPlayback, the
    // call the tick benchmark times.
    UnitDesc progressTimer = unit(UnitKind::Timer, kProgressTimer, {760, 664, 24, 32});
    progressTimer.interval = 10;  // runs from creation
    on(progressTimer, Event::Tick, v.tick);
    units.push_back(progressTimer);

    units.push_back(loopRadio(kLoopOneRadio, "单课程循环", "radio_loop_one.svg", v.selectLoopOne));
    units.push_back(loopRadio(kLoopAllRadio, "循环全部课程", "radio_loop_all.svg", v.selectLoopAll));
    // Pause and Play share the rect {88, 8, 40, 40} in the bar.
    units.push_back(pictureButton(UnitKind::Button, kPause, {88, 8, 40, 40}, "button_pause.svg", v.pause));
    units.push_back(pictureButton(UnitKind::Button, kNext, {128, 8, 40, 40}, "button_next.svg", v.next));
    units.push_back(pictureButton(UnitKind::Button, kPrevious, {48, 8, 40, 40}, "button_previous.svg", v.previous));
    // The 51 x 45 picture is larger than its 48 x 40 button.
    units.push_back(
        pictureButton(UnitKind::Button, kFullScreen, {0, 8, 48, 40}, "button_fullscreen.svg", v.toggleFullScreen));
    units.push_back(pictureButton(UnitKind::Button, kPlay, {88, 8, 40, 40}, "button_play.svg", v.resume));

    // An x of -8 starts the bar 8 pixels left of the window's edge. With a width of 752 it ends at
    // x 744, at the same y of 648 as the progress bar.
    UnitDesc bar = unit(UnitKind::GroupBox, kControlBar, {-8, 648, 752, 48});
    bar.backColor = kBarGreen;
    bar.pointer = Pointer::Logo;
    units.push_back(bar);

    // x 792 places the list directly right of the 792-pixel movie.
    UnitDesc list = unit(UnitKind::ListBox, kLessonList, {792, v.listTop, 200, 640});
    list.pointer = Pointer::Girl;
    list.font = Font::faced("宋体", 19);
    list.textColor = Color::rgb(0, 0, 255);
    list.backColor = kBarGreen;
    // A selection of -1 means no item is selected when the window opens.
    list.selection = -1;
    if (v.storesSampleLessons) list.items = sampleCourseItems();
    on(list, Event::ItemDoubleClicked, v.playSelected);
    units.push_back(list);

    // The movie fills x 0 to 792 and y 0 to 648, ending where the progress bar and control bar
    // begin.
    UnitDesc movie = unit(UnitKind::Movie, kMovie, {0, 0, 792, 648});
    movie.pointer = Pointer::Logo;
    on(movie, Event::DoubleClicked, v.enterFullScreen);
    units.push_back(movie);
    return w;
}

}  // namespace

// Each window has its own static, so the two descriptions are built independently on their first
// calls.
const WindowDesc& playerWindow() {
    static const WindowDesc desc = build(kPlayer);
    return desc;
}

const WindowDesc& sampleCourseWindow() {
    static const WindowDesc desc = build(kSample);
    return desc;
}

}  // namespace velnor::forms
