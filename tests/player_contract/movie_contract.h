#pragma once
// What the player's handlers rely on from the movie area, written once against
// MovieControl and run on each implementation: the headless timeline on a virtual clock
// and the real engine in a window. A rig gives the control, writes lessons and lets time
// pass; it is a class with these members:
//
//   MovieControl& movie();
//   Text lesson(const std::string& name, const swf::FixtureOptions&);  // written; its path
//   Text file(const std::string& name, const std::string& bytes);     // any bytes; its path
//   Text missing(const std::string& name);                            // a path with no file
//   bool waitUntil(const std::function<bool()>&, int ms);              // false: deadline passed
//   void pass(int ms);
//
// Paths are given as the logic builds them: a folder and the file name joined by a
// backslash. Only behaviour that does not hang on timing is asserted: waits are on
// conditions with generous deadlines (virtual on the timeline, real on the engine).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/movie/movie_control.h"
#include "tools/swfgen/lesson_fixture.h"

namespace velnor::testing::contract {

inline constexpr int kStartMs = 20000;  // a lesson's first frames, in a fresh engine
inline constexpr int kWaitMs = 5000;

inline swf::FixtureOptions lesson(int frames, int fps) {
    swf::FixtureOptions o;
    o.frames = frames;
    o.frameRateFixed = static_cast<std::uint16_t>(fps * 256);
    o.width = 200;
    o.height = 150;
    return o;
}

template <typename Rig>
class MovieContract : public ::testing::Test {
protected:
    bool startsPlaying(int frames) {
        return rig.waitUntil(
            [&] { return rig.movie().totalFrames() == frames && rig.movie().isPlaying() && rig.movie().currentFrame() >= 2; },
            kStartMs);
    }
    // Waits until the frame has come round from the end to the start.
    bool wrapsAround(int frames) {
        MovieControl& m = rig.movie();
        return rig.waitUntil([&] { return m.currentFrame() >= frames - 5; }, kWaitMs) &&
               rig.waitUntil([&] { return m.currentFrame() <= 5; }, kWaitMs);
    }
    Rig rig;
};

TYPED_TEST_SUITE_P(MovieContract);

TYPED_TEST_P(MovieContract, ALessonStartsByItselfWithFramesCountedFromOne) {
    auto& r = this->rig;
    const Text path = r.lesson("first.swf", lesson(100, 30));
    r.movie().setMovie(path);
    EXPECT_EQ(r.movie().movie(), path);
    ASSERT_TRUE(this->startsPlaying(100));
    int last = r.movie().currentFrame();
    bool forward = true;
    ASSERT_TRUE(r.waitUntil([&] {
        const int frame = r.movie().currentFrame();
        forward = forward && frame >= last && frame <= 100;
        last = frame;
        return frame >= 20;
    }, kWaitMs));
    EXPECT_TRUE(forward) << "frames only move forward, within 1.." << 100;
    EXPECT_TRUE(r.movie().loop()) << "Loop is on from the start";
}

TYPED_TEST_P(MovieContract, StopHoldsTheFrameAndPlayGoesOnFromIt) {
    auto& r = this->rig;
    r.movie().setMovie(r.lesson("long.swf", lesson(600, 30)));
    ASSERT_TRUE(this->startsPlaying(600));
    r.movie().stop();
    EXPECT_FALSE(r.movie().isPlaying()) << "at once, so the next progress tick does nothing";
    r.pass(200);  // a frame already on its way may still arrive
    const int held = r.movie().currentFrame();
    r.pass(800);
    EXPECT_EQ(r.movie().currentFrame(), held);
    EXPECT_FALSE(r.movie().isPlaying());

    r.movie().play();
    int firstAfter = 0;
    ASSERT_TRUE(r.waitUntil([&] {
        if (!firstAfter && r.movie().isPlaying()) firstAfter = r.movie().currentFrame();
        return r.movie().isPlaying() && r.movie().currentFrame() > held + 5;
    }, kWaitMs));
    EXPECT_GE(firstAfter, held) << "it goes on, not from the start";
}

TYPED_TEST_P(MovieContract, StopRightAfterTheStartHoldsTheLessonNearItsStart) {
    // 停止 clicked at once after the double-click, before the lesson has shown a frame.
    auto& r = this->rig;
    r.movie().setMovie(r.lesson("early.swf", lesson(600, 30)));
    r.movie().stop();
    EXPECT_FALSE(r.movie().isPlaying());
    ASSERT_TRUE(r.waitUntil([&] { return r.movie().totalFrames() == 600; }, kStartMs));
    r.pass(1000);
    const int held = r.movie().currentFrame();
    EXPECT_LE(held, 5);
    r.pass(800);
    EXPECT_EQ(r.movie().currentFrame(), held) << "halted, not playing behind a paused button";
    EXPECT_FALSE(r.movie().isPlaying());
    r.movie().play();
    ASSERT_TRUE(r.waitUntil([&] { return r.movie().isPlaying() && r.movie().currentFrame() > held + 5; }, kWaitMs));
}

TYPED_TEST_P(MovieContract, ALessonsOwnStopHaltsItOnItsFrameUntilPlay) {
    auto& r = this->rig;
    auto options = lesson(100, 60);
    options.stopFrame = 60;
    r.movie().setMovie(r.lesson("halts.swf", options));
    ASSERT_TRUE(r.waitUntil([&] { return r.movie().currentFrame() == 60 && !r.movie().isPlaying(); }, kStartMs));
    r.pass(600);
    EXPECT_EQ(r.movie().currentFrame(), 60);
    EXPECT_FALSE(r.movie().isPlaying());
    EXPECT_EQ(r.movie().totalFrames(), 100);

    r.movie().play();  // the player's 播放 after a lesson halted itself
    ASSERT_TRUE(r.waitUntil([&] { return r.movie().isPlaying() && r.movie().currentFrame() > 65; }, kWaitMs));
}

TYPED_TEST_P(MovieContract, ALessonsOwnGotoAndStopHaltsItOnTheTargetFrame) {
    auto& r = this->rig;
    for (const auto& [from, target] : {std::pair{30, 70}, std::pair{70, 20}}) {
        SCOPED_TRACE(::testing::Message() << "gotoAndStop(" << target << ") in frame " << from);
        auto options = lesson(100, 60);
        options.jump = swf::FixtureOptions::Jump{from, target, true};
        r.movie().setMovie(r.lesson(from < target ? "ahead.swf" : "back.swf", options));
        bool haltedElsewhere = false;
        ASSERT_TRUE(r.waitUntil([&] {
            const int frame = r.movie().currentFrame();
            haltedElsewhere = haltedElsewhere || (frame != target && frame >= 1 && !r.movie().isPlaying());
            return frame == target && !r.movie().isPlaying();
        }, kStartMs));
        EXPECT_FALSE(haltedElsewhere) << "never halted on the frame holding the jump";
        r.pass(500);
        EXPECT_EQ(r.movie().currentFrame(), target);
        EXPECT_FALSE(r.movie().isPlaying());

        r.movie().play();  // goes on after the target, whose script has run
        ASSERT_TRUE(r.waitUntil([&] { return r.movie().isPlaying() && r.movie().currentFrame() > target + 3; }, kWaitMs));
    }
}

TYPED_TEST_P(MovieContract, LoopOnRepeatsTheLessonAndLoopOffHoldsItsLastFrame) {
    auto& r = this->rig;
    r.movie().setMovie(r.lesson("short.swf", lesson(30, 60)));
    ASSERT_TRUE(this->startsPlaying(30));
    ASSERT_TRUE(this->wrapsAround(30));
    EXPECT_TRUE(r.movie().isPlaying());

    r.movie().setLoop(false);
    EXPECT_FALSE(r.movie().loop());
    ASSERT_TRUE(r.waitUntil([&] { return r.movie().currentFrame() == 30 && !r.movie().isPlaying(); }, kWaitMs));
    r.pass(500);
    EXPECT_EQ(r.movie().currentFrame(), 30);
    EXPECT_FALSE(r.movie().isPlaying());

    // Written on every playing tick in loop-one mode: repeating again, and again.
    r.movie().setLoop(true);
    EXPECT_TRUE(r.movie().loop());
    r.movie().setMovie(r.lesson("again.swf", lesson(30, 60)));
    ASSERT_TRUE(this->startsPlaying(30));
    ASSERT_TRUE(this->wrapsAround(30));
    r.movie().setLoop(true);
    ASSERT_TRUE(this->wrapsAround(30));
    EXPECT_TRUE(r.movie().isPlaying());
}

TYPED_TEST_P(MovieContract, WhatCannotPlayReadsZeroFramesAndTheNextLessonPlays) {
    auto& r = this->rig;
    const Text good = r.lesson("good.swf", lesson(200, 30));
    const std::pair<const char*, Text> cases[] = {
        {"missing file", r.missing("gone.swf")},
        {"not an SWF", r.file("notes.swf", "hello, this is no movie")},
        {"empty file", r.file("empty.swf", "")},
        {"empty path", Text()},
    };
    for (const auto& [what, bad] : cases) {
        SCOPED_TRACE(what);
        r.movie().setMovie(good);
        ASSERT_TRUE(this->startsPlaying(200));
        r.movie().setMovie(bad);
        r.pass(400);
        EXPECT_EQ(r.movie().movie(), bad);
        EXPECT_EQ(r.movie().totalFrames(), 0);
        EXPECT_EQ(r.movie().currentFrame(), 0);
        EXPECT_FALSE(r.movie().isPlaying());
        r.movie().play();  // 播放 with nothing loaded changes nothing
        r.pass(200);
        EXPECT_FALSE(r.movie().isPlaying());
    }
    r.movie().setMovie(good);
    ASSERT_TRUE(this->startsPlaying(200));
}

TYPED_TEST_P(MovieContract, ALessonLoadedWhileHaltedStartsByItself) {
    auto& r = this->rig;
    r.movie().setMovie(r.lesson("a.swf", lesson(300, 30)));
    ASSERT_TRUE(this->startsPlaying(300));
    r.movie().stop();
    r.pass(200);
    // Another rate too: the engine needs its host movie again for it.
    r.movie().setMovie(r.lesson("b.swf", lesson(80, 20)));
    ASSERT_TRUE(this->startsPlaying(80));
    r.movie().stop();
    r.movie().setMovie(r.lesson("c.swf", lesson(90, 20)));
    ASSERT_TRUE(this->startsPlaying(90));
}

// Halts read at the moment they happen: a lesson never reads as playing on a frame on
// which it halts itself, so the progress tick never acts there.
TYPED_TEST_P(MovieContract, ALessonHaltingOnItsLastFrameNeverReadsAsPlayingThere) {
    auto& r = this->rig;
    for (const bool loopOne : {false, true}) {
        SCOPED_TRACE(loopOne ? "loop-one: Loop written on every tick" : "Loop left on");
        auto options = lesson(40, 60);
        options.stopFrame = 40;
        r.movie().setMovie(r.lesson(loopOne ? "one.swf" : "all.swf", options));
        ASSERT_TRUE(this->startsPlaying(40));
        bool playingOnLast = false;
        ASSERT_TRUE(r.waitUntil([&] {
            if (loopOne) r.movie().setLoop(true);
            playingOnLast = playingOnLast || (r.movie().currentFrame() == 40 && r.movie().isPlaying());
            return r.movie().currentFrame() == 40 && !r.movie().isPlaying();
        }, kWaitMs));
        r.pass(300);
        EXPECT_FALSE(playingOnLast);
        EXPECT_EQ(r.movie().currentFrame(), 40);
        EXPECT_FALSE(r.movie().isPlaying());
    }
}

TYPED_TEST_P(MovieContract, AOneFrameLessonIsHaltedOnItsFrame) {
    auto& r = this->rig;
    r.movie().setMovie(r.lesson("single.swf", lesson(1, 24)));
    ASSERT_TRUE(r.waitUntil([&] { return r.movie().totalFrames() == 1; }, kStartMs));
    r.pass(500);
    EXPECT_EQ(r.movie().currentFrame(), 1);
    EXPECT_FALSE(r.movie().isPlaying());
    r.movie().play();
    r.pass(500);
    EXPECT_EQ(r.movie().currentFrame(), 1);
    EXPECT_FALSE(r.movie().isPlaying()) << "nowhere to go";
}

TYPED_TEST_P(MovieContract, ALessonWhoseHeaderRateIsZeroStillPlays) {
    auto& r = this->rig;
    auto options = lesson(200, 0);
    r.movie().setMovie(r.lesson("zero.swf", options));
    ASSERT_TRUE(this->startsPlaying(200));
    ASSERT_TRUE(r.waitUntil([&] { return r.movie().currentFrame() >= 10; }, kWaitMs));
    EXPECT_TRUE(r.movie().isPlaying());
}

REGISTER_TYPED_TEST_SUITE_P(MovieContract, ALessonHaltingOnItsLastFrameNeverReadsAsPlayingThere,
                            AOneFrameLessonIsHaltedOnItsFrame, ALessonWhoseHeaderRateIsZeroStillPlays, ALessonStartsByItselfWithFramesCountedFromOne,
                            StopHoldsTheFrameAndPlayGoesOnFromIt, StopRightAfterTheStartHoldsTheLessonNearItsStart,
                            ALessonsOwnStopHaltsItOnItsFrameUntilPlay, ALessonsOwnGotoAndStopHaltsItOnTheTargetFrame,
                            LoopOnRepeatsTheLessonAndLoopOffHoldsItsLastFrame,
                            WhatCannotPlayReadsZeroFramesAndTheNextLessonPlays, ALessonLoadedWhileHaltedStartsByItself);

}  // namespace velnor::testing::contract
