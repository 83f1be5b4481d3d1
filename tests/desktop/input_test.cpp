// The user's mouse and keyboard on the desktop become the runtime's events, in order.
#include <QApplication>
#include <QPointer>
#include <QtTest/QTest>

#include "tests/desktop/desktop_fixture.h"

namespace velnor::testing {
namespace {

// Builds a unit description from a UTF-8 name, converted to GBK like the model's names; every
// other field keeps its default.
UnitDesc unitOf(UnitKind kind, const char* name, Rect rect) {
    UnitDesc d;
    d.kind = kind;
    d.name = gbk(name);
    d.rect = rect;
    return d;
}

// Every test window gets the same rectangle; a border style of 2 gives a framed window and 0 a
// frameless one, as the close test checks.
WindowDesc windowOf(const char* name, int border, std::vector<UnitDesc> units) {
    WindowDesc w;
    w.name = name;
    w.rect = {60, 60, 320, 200};
    w.borderStyle = border;
    w.units = std::move(units);
    return w;
}

TEST(DesktopHyperlinks, LeftButtonDownRunsBeforeTheLinkOpensAndItsTargetIsOpened) {
    UnitDesc link = unitOf(UnitKind::Hyperlink, "链接", {10, 10, 150, 32});
    link.caption = gbk("青禾星语官方网站");
    link.target = "http://first.example/";
    link.handlers[Event::LeftButtonDown] = "retarget";
    UnitDesc empty = unitOf(UnitKind::Hyperlink, "空链接", {10, 60, 150, 32});
    empty.caption = gbk("空");
    DesktopRig rig;
    std::vector<std::string> log;
    // The opener only records the address, so no browser starts and the log shows the order of
    // handler and opening.
    rig.backend.setUrlOpener([&](const Text& address) { log.push_back("open " + address); });
    rig.handlers.add("retarget", [&](const EventArgs&) {
        log.push_back("down");
        // The target is rewritten while the button is still down, so the link can only open the
        // new address if it reads its target on release.
        rig.rt.writeProperty({"LinkWindow", gbk("链接")}, Role::TargetAddress, Text("http://second.example/"));
    });
    rig.open(windowOf("LinkWindow", 2, {link, empty}));

    QWidget* widget = rig.widget("LinkWindow", "链接");
    EXPECT_EQ(widget->cursor().shape(), Qt::PointingHandCursor);
    QTest::mousePress(widget, Qt::LeftButton);
    EXPECT_EQ(log, std::vector<std::string>{"down"});  // nothing opens while the button is down
    QTest::mouseRelease(widget, Qt::LeftButton);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "open http://second.example/"}));

    // This link has no target set, so a full click must add nothing to the log.
    QTest::mouseClick(rig.widget("LinkWindow", "空链接"), Qt::LeftButton);
    EXPECT_EQ(log.size(), 2u);  // an empty target opens nothing
}

TEST(DesktopWindows, AHandlerMayEndItsOwnWindowAndTheWidgetsGoAfterIt) {
    UnitDesc button = unitOf(UnitKind::Button, "关闭", {10, 10, 80, 30});
    button.caption = gbk("关闭");
    button.handlers[Event::Clicked] = "endIt";
    DesktopRig rig;
    int ran = 0;
    rig.handlers.add("endIt", [&](const EventArgs&) {
        ++ran;
        // Inside the handler, both the runtime and the backend already treat the window as gone.
        rig.rt.destroyWindow("SelfWindow");
        EXPECT_FALSE(rig.rt.isWindowCreated("SelfWindow"));
        EXPECT_EQ(rig.backend.windowWidget("SelfWindow"), nullptr);
    });
    rig.open(windowOf("SelfWindow", 2, {button}));
    QPointer<QWidget> top = rig.backend.windowWidget("SelfWindow");
    QPointer<QWidget> widget = rig.widget("SelfWindow", "关闭");
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(ran, 1);
    // The widgets are only hidden at first; their deletion is deferred, and settle lets it run.
    EXPECT_FALSE(top.isNull());  // still there right after the handler...
    EXPECT_FALSE(top->isVisible());
    settle();
    EXPECT_TRUE(top.isNull());  // ...and freed by the event loop
    EXPECT_TRUE(widget.isNull());
    // The same window can be made again from its description.
    ASSERT_TRUE(rig.rt.loadWindow("SelfWindow"));
    waitUntilShown(rig.backend.windowWidget("SelfWindow"));
}

TEST(DesktopWindows, CloseRequestsOfTitleBarAndAltF4AskTheWindowOnce) {
    DesktopRig rig;
    int asked = 0;
    rig.handlers.add("mayClose", [&](const EventArgs&) { ++asked; });
    // One rig serves both passes, framed (2) then borderless (0), and the counter is reset for
    // each pass.
    for (int border : {2, 0}) {
        SCOPED_TRACE(border);
        WindowDesc desc = windowOf(border ? "FramedWindow" : "BorderlessWindow", border, {});
        desc.handlers[Event::MayClose] = "mayClose";
        asked = 0;
        rig.open(desc);
        QWidget* top = rig.backend.windowWidget(desc.name);
        EXPECT_EQ(bool(top->windowFlags() & Qt::FramelessWindowHint), border == 0);
        if (border) {
            top->close();  // what the title bar's close button does
        } else {
            // The borderless window has no title bar, so its close request comes from Alt+F4 sent
            // to it as the active window.
            QApplication::setActiveWindow(top);
            QTest::keyClick(top, Qt::Key_F4, Qt::AltModifier);
        }
        EXPECT_EQ(asked, 1);
        // One request both asks the MayClose handler and ends the window.
        EXPECT_FALSE(rig.rt.isWindowCreated(desc.name));
        // Lets the deferred deletion run before the next window opens.
        settle();
    }
}

TEST(DesktopWindows, DisabledWindowsTakeNoClicksAndStackingFollowsTheDescription) {
    UnitDesc front = unitOf(UnitKind::Button, "前", {10, 10, 100, 40});
    front.caption = gbk("前");
    front.handlers[Event::Clicked] = "pressed";
    UnitDesc back = unitOf(UnitKind::Button, "后", {20, 20, 100, 40});
    back.caption = gbk("后");
    back.handlers[Event::Clicked] = "pressed";
    DesktopRig rig;
    std::vector<std::string> pressed;
    rig.handlers.add("pressed", [&](const EventArgs& e) { pressed.push_back(e.source.unit); });
    rig.open(windowOf("StackWindow", 2, {front, back}));
    QWidget* top = rig.backend.windowWidget("StackWindow");
    // Where the two overlap, the one listed first takes the click.
    QWidget* hit = top->childAt(60, 40);
    ASSERT_NE(hit, nullptr);
    // The point is mapped into the hit widget's coordinates, so the click lands at the same screen
    // spot.
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(top, QPoint(60, 40)));
    EXPECT_EQ(pressed, std::vector<std::string>{gbk("前")});
    rig.rt.raiseUnit({"StackWindow", gbk("后")}, 3);
    EXPECT_EQ(top->childAt(60, 40), rig.widget("StackWindow", "后"));

    // An empty unit name addresses the window itself; disabling it disables its units, so the next
    // click runs no handler and the count stays at 1.
    rig.rt.writeProperty({"StackWindow", {}}, Role::Disabled, true);
    EXPECT_FALSE(rig.widget("StackWindow", "前")->isEnabled());
    QTest::mouseClick(rig.widget("StackWindow", "前"), Qt::LeftButton);
    EXPECT_EQ(pressed.size(), 1u);
}

}  // namespace
}  // namespace velnor::testing
