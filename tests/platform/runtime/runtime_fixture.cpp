#include "runtime_fixture.h"

#include <algorithm>

namespace velnor::testing {
namespace {

UnitDesc make(UnitKind kind, std::string name, Rect rect, std::string container = {}) {
    UnitDesc d;
    d.kind = kind;
    d.name = std::move(name);
    d.rect = rect;
    d.container = std::move(container);
    if (kind == UnitKind::Timer) d.visible = false;
    return d;
}

}  // namespace

RuntimeTest::RuntimeTest() : rt(backend.platform(), handlers), user(backend, rt) {
    backend.attach(&rt);
    window.name = "TestWindow";
    window.rect = {50, 50, 400, 300};
    window.handlers = {{Event::Created, "created"}, {Event::MayClose, "mayClose"},
                       {Event::FirstActivated, "firstActivated"}};
    auto& u = window.units;
    u.push_back(make(UnitKind::Button, "button", {10, 10, 40, 20}));
    u.back().handlers[Event::Clicked] = "buttonClicked";
    u.push_back(make(UnitKind::GroupBox, "group", {100, 100, 200, 100}));
    u.push_back(make(UnitKind::RadioButton, "radioA", {0, 0, 20, 20}, "group"));
    u.back().handlers[Event::Clicked] = "radioClicked";
    u.push_back(make(UnitKind::RadioButton, "radioB", {20, 0, 20, 20}, "group"));
    u.push_back(make(UnitKind::RadioButton, "radioOutside", {0, 250, 20, 20}));
    u.push_back(make(UnitKind::Button, "inGroup", {40, 40, 40, 20}, "group"));
    u.back().handlers[Event::Clicked] = "inGroupClicked";
    UnitDesc bar = make(UnitKind::ProgressBar, "bar", {0, 200, 300, 10});
    bar.maximum = 99;
    u.push_back(bar);
    UnitDesc list = make(UnitKind::ListBox, "list", {300, 0, 100, 200});
    list.items = {"first", "second", "third"};
    list.handlers[Event::ItemDoubleClicked] = "itemDoubleClicked";
    u.push_back(list);
    UnitDesc timer = make(UnitKind::Timer, "timer", {});
    timer.handlers[Event::Tick] = "tick";
    u.push_back(timer);
    UnitDesc link = make(UnitKind::Hyperlink, "link", {0, 280, 100, 20});
    link.target = "http://stored.example/";
    link.handlers[Event::LeftButtonDown] = "linkDown";
    u.push_back(link);
    UnitDesc plainLink = make(UnitKind::Hyperlink, "plainLink", {100, 280, 100, 20});
    u.push_back(plainLink);
    UnitDesc edit = make(UnitKind::EditBox, "minutes", {0, 220, 40, 20});
    edit.maxLength = 3;
    edit.editMode = EditMode::Integer;
    u.push_back(edit);
    UnitDesc name = make(UnitKind::EditBox, "name", {50, 220, 100, 20});
    name.maxLength = 4;
    u.push_back(name);

    second.name = "OtherWindow";
    second.rect = {0, 0, 200, 100};
    second.startPosition = 1;
    second.music = "tune.mid";
    second.handlers = {{Event::MayClose, "otherMayClose"}};
    UnitDesc clock = make(UnitKind::Timer, "clock", {});
    clock.interval = 100;
    clock.handlers[Event::Tick] = "otherTick";
    second.units.push_back(clock);

    rt.addDescription(window);
    rt.addDescription(second);
    for (const char* name : {"created", "mayClose", "firstActivated", "buttonClicked", "radioClicked",
                             "inGroupClicked", "itemDoubleClicked", "tick", "linkDown", "otherMayClose",
                             "otherTick"})
        record(name);
}

void RuntimeTest::record(const std::string& handler, std::function<void()> extra) {
    handlers.add(handler, [this, handler, extra](const EventArgs&) {
        log.push_back(handler);
        if (extra) extra();
    });
}

int RuntimeTest::calls(const std::string& handler) const {
    return static_cast<int>(std::count(log.begin(), log.end(), handler));
}

}  // namespace velnor::testing
