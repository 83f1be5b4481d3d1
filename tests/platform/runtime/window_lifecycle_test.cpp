// Making and ending windows: created before shown, one window per description, activation,
// close requests, destruction inside handlers, and the stacking of the open windows.
#include "runtime_fixture.h"

namespace velnor::testing {
namespace {

using namespace std::chrono_literals;

TEST_F(RuntimeTest, CreatedRunsBeforeTheWindowIsShownAndFirstActivatedOnce) {
    // This flag starts true, so it turns false only if created ran while the window was not yet
    // Open.
    bool openDuringCreated = true;
    record("created", [&] { openDuringCreated = rt.window("TestWindow")->state == WindowState::Open; });
    EXPECT_TRUE(rt.loadWindow("TestWindow"));
    EXPECT_FALSE(openDuringCreated);
    EXPECT_EQ(rt.window("TestWindow")->state, WindowState::Open);
    EXPECT_EQ(calls("firstActivated"), 0) << "activation comes from the loop, after the opening call";
    user.settle();
    // The second activation does not count again: firstActivated runs once.
    user.activate("TestWindow");
    user.activate("TestWindow");
    EXPECT_EQ(calls("created"), 1);
    EXPECT_EQ(calls("firstActivated"), 1);
}

TEST_F(RuntimeTest, AWindowIsMadeOnceAlsoFromItsOwnCreatedHandler) {
    // The nested load returns false, because the window already counts as made while its created
    // handler runs.
    record("created", [&] { EXPECT_FALSE(rt.loadWindow("TestWindow")); });
    EXPECT_TRUE(rt.loadWindow("TestWindow"));
    EXPECT_FALSE(rt.loadWindow("TestWindow"));
    EXPECT_EQ(calls("created"), 1);
}

TEST_F(RuntimeTest, CreatedHandlerWritesStandWhenTheWindowShows) {
    record("created", [&] {
        rt.writeProperty({"TestWindow", ""}, Role::Width, 321);
        rt.writeProperty({"TestWindow", ""}, Role::Top, 0);
    });
    rt.loadWindow("TestWindow");
    EXPECT_EQ(rt.readInt({"TestWindow", ""}, Role::Width), 321);
    EXPECT_EQ(rt.readInt({"TestWindow", ""}, Role::Top), 0);
    // Width and top keep the handler's writes, while left keeps the value stored in the
    // description.
    EXPECT_EQ(rt.readInt({"TestWindow", ""}, Role::Left), 50) << "stored place kept";
}

TEST_F(RuntimeTest, StartPositionsPlaceTheWindow) {
    backend.setScreenSize({1366, 768});
    rt.loadWindow("OtherWindow");  // 200 x 100, centred
    // Centred on 1366x768, a 200x100 window gets left (1366 - 200) / 2 = 583 and top (768 - 100) /
    // 2 = 334.
    EXPECT_EQ(rt.readInt({"OtherWindow", ""}, Role::Left), 583);
    EXPECT_EQ(rt.readInt({"OtherWindow", ""}, Role::Top), 334);
    // A start position written after the window opens takes effect at once, as the rect checked
    // next shows.
    rt.writeProperty({"OtherWindow", ""}, Role::StartPosition, 3);
    EXPECT_EQ(rt.window("OtherWindow")->rect, (Rect{0, 0, 1366, 768}));
}

TEST_F(RuntimeTest, MayCloseRunsOnlyForCloseRequests) {
    rt.loadWindow("TestWindow");
    // destroyWindow ends the window without asking mayClose. A close request from user.close asks
    // first, and here the window ends after the handler runs.
    rt.destroyWindow("TestWindow");
    EXPECT_EQ(calls("mayClose"), 0);
    EXPECT_FALSE(rt.isWindowCreated("TestWindow"));

    rt.loadWindow("TestWindow");
    user.close("TestWindow");
    EXPECT_EQ(calls("mayClose"), 1);
    EXPECT_FALSE(rt.isWindowCreated("TestWindow"));
}

TEST_F(RuntimeTest, AHandlerMayDestroyItsOwnWindow) {
    record("mayClose", [&] {
        rt.destroyWindow("TestWindow");
        EXPECT_FALSE(rt.isWindowCreated("TestWindow"));
        // Reads and writes on the ended window do no harm.
        rt.writeProperty({"TestWindow", "bar"}, Role::Position, 5);
        // The write to the ended window is dropped, and the read gives 0.
        EXPECT_EQ(rt.readInt({"TestWindow", "bar"}, Role::Position), 0);
    });
    rt.loadWindow("TestWindow");
    user.close("TestWindow");
    EXPECT_EQ(calls("mayClose"), 1);
    EXPECT_FALSE(rt.isWindowCreated("TestWindow"));
    // A window can be made again afterwards, from its description.
    EXPECT_TRUE(rt.loadWindow("TestWindow"));
}

TEST_F(RuntimeTest, DestroyingEndsTimersAndMusicAtOnce) {
    rt.loadWindow("OtherWindow");
    rt.writeProperty({"OtherWindow", ""}, Role::BackgroundMusic, ByteSet{'M', 'T', 'h', 'd'});
    EXPECT_EQ(backend.musicPlaying(), 1);
    // OtherWindow's timer first ticks within 100 ms. The second tick destroys the window from
    // inside its own handler.
    user.advance(100ms);
    EXPECT_EQ(calls("otherTick"), 1);
    record("otherTick", [&] { rt.destroyWindow("OtherWindow"); });
    user.advance(100ms);
    EXPECT_EQ(backend.musicPlaying(), 0);
    EXPECT_EQ(backend.loop().runningTimers(), 0);
    user.advance(1000ms);
    // After the destroy, no further ticks come in the following second.
    EXPECT_EQ(calls("otherTick"), 2);
}

TEST_F(RuntimeTest, WritingEmptyMusicStopsIt) {
    rt.loadWindow("OtherWindow");
    rt.writeProperty({"OtherWindow", ""}, Role::BackgroundMusic, ByteSet{1, 2, 3});
    EXPECT_EQ(backend.musicPlaying(), 1);
    rt.writeProperty({"OtherWindow", ""}, Role::BackgroundMusic, ByteSet{});
    EXPECT_EQ(backend.musicPlaying(), 0);
    EXPECT_TRUE(rt.readBytes({"OtherWindow", ""}, Role::BackgroundMusic).empty());
}

TEST_F(RuntimeTest, DestroyingTheStartWindowEndsTheLoopOnceTheHandlerReturns) {
    rt.loadStartWindow("TestWindow");
    bool endedInside = false;
    record("buttonClicked", [&] {
        rt.destroyWindow("TestWindow");
        // The start window counts as ended right after the destroy, still inside the handler.
        endedInside = rt.startWindowEnded();
        log.push_back("after destroy");
    });
    user.settle();
    user.click("TestWindow", "button");
    EXPECT_TRUE(endedInside);
    EXPECT_EQ(log.back(), "after destroy") << "the handler runs to its end";
    // The loop returns at once, since the start window has already ended.
    rt.runMessageLoop();  // returns at once
    EXPECT_TRUE(rt.startWindowEnded());
}

TEST_F(RuntimeTest, ACloseRequestWithoutHandlerEndsTheStartWindow) {
    // Handlers are cleared before loading, so the window opens with no mayClose handler, and the
    // close request ends it straight away.
    second.handlers.clear();
    rt.loadStartWindow("OtherWindow");
    user.close("OtherWindow");
    EXPECT_TRUE(rt.startWindowEnded());
}

TEST_F(RuntimeTest, PostedEventsRunOnTheLoopInOrder) {
    rt.loadWindow("TestWindow");
    rt.post([&] { log.push_back("one"); });
    rt.post([&] { log.push_back("two"); });
    // Posting runs nothing by itself; the posted events run when the loop is settled.
    EXPECT_TRUE(std::find(log.begin(), log.end(), "one") == log.end());
    user.settle();
    auto one = std::find(log.begin(), log.end(), "one");
    ASSERT_NE(one, log.end());
    // "two" comes right after "one", so both ran in posting order with nothing in between.
    EXPECT_EQ(*(one + 1), "two");
}

TEST_F(RuntimeTest, WindowsStackInLayersAndAWindowThatBlocksTheOthersTakesAllInput) {
    // Both are copies of OtherWindow's description. The blocking copy has its handlers cleared.
    WindowDesc onTop = second, blocking = second;
    onTop.name = "OnTopWindow";
    onTop.alwaysOnTop = true;
    blocking.name = "BlockingWindow";
    blocking.blocksOtherWindows = true;
    blocking.handlers = {};
    rt.addDescription(onTop);
    rt.addDescription(blocking);
    using Order = std::vector<std::string>;

    rt.loadWindow("OnTopWindow");
    rt.loadWindow("TestWindow");
    // windowsTopFirst lists the open windows from top to bottom. A normal window shown later still
    // stays under an always-on-top one, while the blocking window goes above both.
    EXPECT_EQ(rt.windowsTopFirst(), (Order{"OnTopWindow", "TestWindow"})) << "shown later, still under one on top";
    rt.loadWindow("OtherWindow");
    EXPECT_EQ(rt.windowsTopFirst(), (Order{"OnTopWindow", "OtherWindow", "TestWindow"}));
    rt.loadWindow("BlockingWindow");
    EXPECT_EQ(rt.windowsTopFirst(), (Order{"BlockingWindow", "OnTopWindow", "OtherWindow", "TestWindow"}));

    // Under it, no clicks, typing or close requests; a window shown now goes under it too.
    EXPECT_FALSE(user.click("TestWindow", "button"));
    EXPECT_FALSE(user.type("TestWindow", "name", "x"));
    user.close("OnTopWindow");
    user.close("OtherWindow");
    // Close requests to windows under the blocking window are dropped: OnTopWindow stays open and
    // otherMayClose never runs.
    EXPECT_TRUE(rt.isWindowCreated("OnTopWindow"));
    EXPECT_EQ(calls("otherMayClose"), 0);
    rt.destroyWindow("TestWindow");
    rt.loadWindow("TestWindow");
    // The reloaded TestWindow goes above OtherWindow, but under the always-on-top window and the
    // blocking one.
    EXPECT_EQ(rt.windowsTopFirst(), (Order{"BlockingWindow", "OnTopWindow", "TestWindow", "OtherWindow"}));
    EXPECT_FALSE(user.click("TestWindow", "button"));
    EXPECT_EQ(calls("buttonClicked"), 0);

    // Once it has ended, the others take input again.
    rt.destroyWindow("BlockingWindow");
    EXPECT_TRUE(user.click("TestWindow", "button"));
    EXPECT_EQ(calls("buttonClicked"), 1);
    user.close("OtherWindow");
    EXPECT_FALSE(rt.isWindowCreated("OtherWindow"));
    for (const char* name : {"OnTopWindow", "TestWindow"}) rt.destroyWindow(name);  // before their descriptions end
}

}  // namespace
}  // namespace velnor::testing
