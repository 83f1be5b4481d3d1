// The rules of the unit kinds: progress clamp, radio groups, lists, timers, hyperlinks,
// containers, typing limits.
#include "runtime_fixture.h"

namespace velnor::testing {
namespace {

using namespace std::chrono_literals;

// Each test starts with TestWindow loaded and the loop settled by user.settle(). ref names a unit
// of that window, and an empty unit name refers to the window itself, as in the Disabled test.
class UnitRulesTest : public RuntimeTest {
protected:
    void SetUp() override {
        rt.loadWindow("TestWindow");
        user.settle();
    }
    UnitRef ref(const std::string& unit) { return {"TestWindow", unit}; }
};

TEST_F(UnitRulesTest, ProgressBarHoldsItsPositionWithinItsRange) {
    const std::pair<int, int> cases[] = {{0, 0}, {28, 28}, {99, 99}, {100, 99}, {250, 99}, {-5, 0}};
    // Writes are not undone between cases, so each case also shows that a new write replaces the
    // last clamped value. Values inside 0..99 are kept, 100 and 250 read back as 99, and -5 reads
    // back as 0.
    for (auto [written, read] : cases) {
        rt.writeProperty(ref("bar"), Role::Position, written);
        EXPECT_EQ(rt.readInt(ref("bar"), Role::Position), read) << "written " << written;
    }
}

// radioA and radioB share a container, while radioOutside sits in another. Checking one unit
// clears only the others in its own container.
TEST_F(UnitRulesTest, RadioButtonsOfOneContainerFormAGroup) {
    EXPECT_FALSE(rt.readBool(ref("radioA"), Role::Checked));
    EXPECT_FALSE(rt.readBool(ref("radioB"), Role::Checked));
    // radioOutside is checked first, so the later check of radioB can be shown to leave it alone.
    rt.writeProperty(ref("radioOutside"), Role::Checked, true);
    rt.writeProperty(ref("radioA"), Role::Checked, true);
    EXPECT_TRUE(rt.readBool(ref("radioA"), Role::Checked));
    rt.writeProperty(ref("radioB"), Role::Checked, true);
    EXPECT_FALSE(rt.readBool(ref("radioA"), Role::Checked));
    EXPECT_TRUE(rt.readBool(ref("radioB"), Role::Checked));
    EXPECT_TRUE(rt.readBool(ref("radioOutside"), Role::Checked)) << "another container is another group";

    // A user click follows the same group rule. The count of 1 shows that the earlier property
    // writes ran no radioClicked handler.
    EXPECT_TRUE(user.click("TestWindow", "radioA"));
    EXPECT_TRUE(rt.readBool(ref("radioA"), Role::Checked));
    EXPECT_FALSE(rt.readBool(ref("radioB"), Role::Checked));
    EXPECT_EQ(calls("radioClicked"), 1);
}

TEST_F(UnitRulesTest, ListOperationsTakeAnyIndex) {
    EXPECT_EQ(rt.readInt(ref("list"), Role::CurrentSelection), -1);
    struct Case {
        int index;
        int selection;
    } cases[] = {{1, 1}, {-2, -1}, {2, 2}, {3, -1}, {0, 0}, {-1, -1}, {1000, -1}};
    for (auto c : cases) {
        rt.selectListItem(ref("list"), c.index);
        EXPECT_EQ(rt.readInt(ref("list"), Role::CurrentSelection), c.selection) << "index " << c.index;
    }
    EXPECT_EQ(rt.listItemText(ref("list"), -2), "");
    EXPECT_EQ(rt.listItemText(ref("list"), 3), "");
    EXPECT_EQ(rt.listItemText(ref("list"), 2), "third");
    rt.addListItem(ref("list"), "fourth");
    EXPECT_EQ(rt.listItemCount(ref("list")), 4);
    EXPECT_EQ(rt.listItemText(ref("list"), 3), "fourth");
    rt.addListItems(ref("list"), {"fifth", "sixth"});  // after the items already there
    EXPECT_EQ(rt.listItemCount(ref("list")), 6);
    EXPECT_EQ(rt.listItemText(ref("list"), 3), "fourth");
    EXPECT_EQ(rt.listItemText(ref("list"), 5), "sixth");
    // Adding items to a unit that does not exist does nothing, and that unit's count reads as 0.
    rt.addListItems(ref("no such list"), {"lost"});
    EXPECT_EQ(rt.listItemCount(ref("no such list")), 0);
}

TEST_F(UnitRulesTest, DoubleClickingAnItemSelectsItBeforeTheHandlerRuns) {
    // seen starts at -5, a value the list never reports, so the check below shows the handler ran
    // and read the selection.
    int seen = -5;
    record("itemDoubleClicked", [&] { seen = rt.readInt(ref("list"), Role::CurrentSelection); });
    EXPECT_TRUE(user.doubleClickItem("TestWindow", "list", 2));
    EXPECT_EQ(seen, 2);
    // Index 7 is past the three items, so the double click is refused and the handler does not run
    // again.
    EXPECT_FALSE(user.doubleClickItem("TestWindow", "list", 7));
    EXPECT_EQ(calls("itemDoubleClicked"), 1);
}

TEST_F(UnitRulesTest, TimersTickOneIntervalAfterStartAndStopAtOnce) {
    // Intervals are milliseconds of the virtual clock moved by user.advance. With 10 ms, the first
    // tick comes at 10. The next 25 ms reach 35, which passes ticks at 20 and 30, so the count is
    // 3.
    rt.writeProperty(ref("timer"), Role::Interval, 10);
    user.advance(9ms);
    EXPECT_EQ(calls("tick"), 0);
    user.advance(1ms);
    EXPECT_EQ(calls("tick"), 1);
    user.advance(25ms);
    EXPECT_EQ(calls("tick"), 3);
    // A positive interval starts the timer anew: the next tick is one interval later.
    rt.writeProperty(ref("timer"), Role::Interval, 10);
    user.advance(9ms);
    EXPECT_EQ(calls("tick"), 3);
    user.advance(1ms);
    EXPECT_EQ(calls("tick"), 4);
    // 0 stops it at once, also from inside its own tick.
    record("tick", [&] { rt.writeProperty(ref("timer"), Role::Interval, 0); });
    user.advance(10ms);
    EXPECT_EQ(calls("tick"), 5);
    user.advance(100ms);
    EXPECT_EQ(calls("tick"), 5);
    EXPECT_EQ(rt.readInt(ref("timer"), Role::Interval), 0);
}

TEST_F(UnitRulesTest, HyperlinkOpensTheTargetItsButtonDownHandlerWrote) {
    // The target is written by the button-down handler and opened afterwards, so the runtime reads
    // the target only once that handler has returned.
    record("linkDown", [&] { rt.writeProperty(ref("link"), Role::TargetAddress, Text("http://written.example/")); });
    EXPECT_TRUE(user.click("TestWindow", "link"));
    ASSERT_EQ(backend.openedUrls().size(), 1u);
    EXPECT_EQ(backend.openedUrls()[0], "http://written.example/");

    // The click on plainLink is still taken even though nothing opens.
    EXPECT_TRUE(user.click("TestWindow", "plainLink"));
    EXPECT_EQ(backend.openedUrls().size(), 1u) << "an empty target opens nothing";
}

TEST_F(UnitRulesTest, AHandlerThatEndsTheLinksWindowStopsTheLinkOpening) {
    // The click's result is not checked; the window ends inside the handler, and no address is
    // opened afterwards.
    record("linkDown", [&] { rt.destroyWindow("TestWindow"); });
    user.click("TestWindow", "link");
    EXPECT_TRUE(backend.openedUrls().empty());
}

TEST_F(UnitRulesTest, HidingAContainerHidesItsUnitsWithoutChangingTheirFlags) {
    const Window& w = *rt.window("TestWindow");
    rt.writeProperty(ref("group"), Role::Visible, false);
    // isShown takes the container's visibility into account, while the unit's own Visible flag
    // stays true.
    EXPECT_FALSE(w.isShown(*w.find("inGroup")));
    EXPECT_TRUE(rt.readBool(ref("inGroup"), Role::Visible));
    EXPECT_FALSE(user.click("TestWindow", "inGroup")) << "a hidden unit takes no click";
    rt.writeProperty(ref("group"), Role::Visible, true);
    EXPECT_TRUE(user.click("TestWindow", "inGroup"));
    EXPECT_EQ(calls("inGroupClicked"), 1);
    EXPECT_EQ(w.windowRect(*w.find("inGroup")), (Rect{140, 140, 40, 20})) << "relative to the container";
}

TEST_F(UnitRulesTest, DisabledUnitsAndWindowsTakeNoInput) {
    rt.writeProperty(ref("button"), Role::Disabled, true);
    EXPECT_FALSE(user.click("TestWindow", "button"));
    rt.writeProperty(ref("button"), Role::Disabled, false);
    // A window disabled through its empty unit name blocks clicks on its units, even when the unit
    // itself is enabled.
    rt.writeProperty(ref(""), Role::Disabled, true);
    EXPECT_FALSE(user.click("TestWindow", "button"));
    rt.writeProperty(ref(""), Role::Disabled, false);
    EXPECT_TRUE(user.click("TestWindow", "button"));
    EXPECT_EQ(calls("buttonClicked"), 1);
}

TEST_F(UnitRulesTest, RaisingAUnitPutsItAboveItsSiblings) {
    const Window& w = *rt.window("TestWindow");
    const int list = w.find("list")->index;
    // The front of the list under key -1 is the topmost unit after the raise; before it, the list
    // is not at the front.
    EXPECT_NE(w.stacking.at(-1).front(), list);
    rt.raiseUnit(ref("list"), 3);
    EXPECT_EQ(w.stacking.at(-1).front(), list);
}

TEST_F(UnitRulesTest, TypingKeepsToTheMaximumLengthAndInputMode) {
    // minutes keeps only digits and holds at most three: "1a2-34" becomes "123". type still
    // returns true when characters are dropped.
    EXPECT_TRUE(user.type("TestWindow", "minutes", "1a2-34"));
    EXPECT_EQ(rt.readText(ref("minutes"), Role::Content), "123");
    // Characters, not bytes, count toward the limit: two GBK characters and two letters fit in 4.
    EXPECT_TRUE(user.type("TestWindow", "name", "\xB1\xA6\xB1\xB4" "abc"));
    EXPECT_EQ(rt.readText(ref("name"), Role::Content), "\xB1\xA6\xB1\xB4" "ab");
    // A handler's write is taken as it is.
    rt.writeProperty(ref("minutes"), Role::Content, Text("12345"));
    EXPECT_EQ(rt.readText(ref("minutes"), Role::Content), "12345");
}

TEST_F(UnitRulesTest, TickCountFollowsTheVirtualClockAndWraps) {
    // The base sits 16 below the 32-bit limit, so 32 ms more carries the count past it. The
    // unsigned difference is still 32, while the new value is smaller than the old one.
    backend.loop().setTickBase(0xFFFFFFF0u);
    const std::uint32_t before = rt.tickCount();
    user.advance(32ms);
    EXPECT_EQ(static_cast<std::uint32_t>(rt.tickCount() - before), 32u);
    EXPECT_LT(rt.tickCount(), before) << "32 bits wrap";
}

TEST_F(UnitRulesTest, MessageBoxesAreAnsweredFromTheScriptAndRecorded) {
    // answerNext queues one answer for the next box. The second box finds none left and returns 0.
    // Every box is recorded with its text and flags as passed.
    user.answerNext(1);
    EXPECT_EQ(rt.messageBox("question", 289), 1);
    EXPECT_EQ(rt.messageBox("note", 0), 0) << "no answer left: OK";
    ASSERT_EQ(backend.messages().size(), 2u);
    EXPECT_EQ(backend.messages()[0].text, "question");
    EXPECT_EQ(backend.messages()[0].flags, 289);
}

}  // namespace
}  // namespace velnor::testing
