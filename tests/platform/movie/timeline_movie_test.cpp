// The headless timeline on a virtual clock, with lessons made by our writer.
#include <gtest/gtest.h>

#include <map>

#include "platform/movie/timeline_movie.h"
#include "tools/swfgen/lesson_fixture.h"

namespace velnor {
namespace {

class TimelineTest : public testing::Test {
protected:
    std::int64_t now = 1000;  // the clock need not start at 0
    std::map<Text, ByteSet> files;
    int loads = 0;
    TimelineMovie movie{[this] { return now; },
                        [this](const Text& path) -> std::optional<ByteSet> {
                            ++loads;
                            const auto it = files.find(path);
                            if (it == files.end()) return std::nullopt;
                            return it->second;
                        }};

    void addLesson(const Text& name, int frames, std::uint16_t rateFixed, std::optional<int> stopFrame = {},
                   swf::Compression compression = swf::Compression::None) {
        swf::FixtureOptions o;
        o.frames = frames;
        o.frameRateFixed = rateFixed;
        o.stopFrame = stopFrame;
        o.compression = compression;
        files[name] = swf::makeFixtureMovie(o);
    }
    void advance(std::int64_t ms) { now += ms; }
};

constexpr std::uint16_t k24fps = 24 * 256;

TEST_F(TimelineTest, NothingLoadedReadsZero) {
    EXPECT_EQ(movie.totalFrames(), 0);
    EXPECT_EQ(movie.currentFrame(), 0);
    EXPECT_FALSE(movie.isPlaying());
    movie.play();  // no effect without a movie
    EXPECT_FALSE(movie.isPlaying());
    EXPECT_TRUE(movie.loop());  // Loop is on from the start
}

TEST_F(TimelineTest, FrameFollowsTheClockAt24Fps) {
    addLesson("a.swf", 100, k24fps, {}, swf::Compression::Lzma);
    movie.setMovie("a.swf");
    EXPECT_EQ(movie.movie(), "a.swf");
    EXPECT_EQ(movie.totalFrames(), 100);
    // A frame lasts 1000/24 = 41.67 ms: frame k starts at ceil((k-1) * 41.67) ms.
    const std::pair<std::int64_t, int> table[] = {
        {0, 1}, {41, 1}, {42, 2}, {83, 2}, {84, 3}, {999, 24}, {1000, 25}, {4124, 99}, {4125, 100}, {4166, 100},
    };
    const std::int64_t start = now;
    for (const auto& [elapsed, frame] : table) {
        now = start + elapsed;
        EXPECT_EQ(movie.currentFrame(), frame) << elapsed << " ms";
        EXPECT_TRUE(movie.isPlaying()) << elapsed << " ms";
    }
}

TEST_F(TimelineTest, LoopOnWrapsToFrameOne) {
    addLesson("a.swf", 10, k24fps);
    movie.setMovie("a.swf");
    advance(375);  // 9 frames on: frame 10
    EXPECT_EQ(movie.currentFrame(), 10);
    advance(42);  // 10 frames on: wraps
    EXPECT_EQ(movie.currentFrame(), 1);
    advance(1000 * 100);  // many loops later: 2410 frames on
    EXPECT_EQ(movie.currentFrame(), 2410 % 10 + 1);
    EXPECT_TRUE(movie.isPlaying());
}

TEST_F(TimelineTest, LoopOffHoldsTheLastFrame) {
    addLesson("a.swf", 10, k24fps);
    movie.setLoop(false);
    movie.setMovie("a.swf");
    advance(374);
    EXPECT_EQ(movie.currentFrame(), 9);
    EXPECT_TRUE(movie.isPlaying());
    advance(1);
    EXPECT_EQ(movie.currentFrame(), 10);
    EXPECT_FALSE(movie.isPlaying());
    advance(10000);
    EXPECT_EQ(movie.currentFrame(), 10);
    EXPECT_FALSE(movie.isPlaying());
    // Switching the loop on later does not restart an ended movie; play() does, from frame 1.
    movie.setLoop(true);
    EXPECT_FALSE(movie.isPlaying());
    movie.setLoop(false);
    movie.play();
    EXPECT_EQ(movie.currentFrame(), 1);
    EXPECT_TRUE(movie.isPlaying());
}

TEST_F(TimelineTest, SwitchingLoopOffWhilePlayingKeepsTheFrameExact) {
    addLesson("a.swf", 10, k24fps);
    movie.setMovie("a.swf");
    advance(400);  // 9.6 frames on: frame 10, 0.6 frame spent in it
    movie.setLoop(false);
    EXPECT_EQ(movie.currentFrame(), 10);
    EXPECT_FALSE(movie.isPlaying());  // on its last frame with loop off

    addLesson("b.swf", 100, k24fps);
    movie.setLoop(true);
    movie.setMovie("b.swf");
    advance(60);  // frame 2, 18 ms into it
    // The progress tick writes Loop every 10 ms; that must not lose time.
    for (int i = 0; i < 100; ++i) {
        movie.setLoop(true);
        advance(10);
    }
    EXPECT_EQ(movie.currentFrame(), 1 + (1060 * 24) / 1000);
}

TEST_F(TimelineTest, StopAndPlayKeepTheFrame) {
    addLesson("a.swf", 100, k24fps);
    movie.setMovie("a.swf");
    advance(500);  // frame 13
    movie.stop();
    EXPECT_EQ(movie.currentFrame(), 13);
    EXPECT_FALSE(movie.isPlaying());
    advance(5000);
    EXPECT_EQ(movie.currentFrame(), 13);
    movie.play();
    EXPECT_TRUE(movie.isPlaying());
    EXPECT_EQ(movie.currentFrame(), 13);
    advance(41);
    EXPECT_EQ(movie.currentFrame(), 13);
    advance(1);
    EXPECT_EQ(movie.currentFrame(), 14);
    movie.play();  // playing already: nothing changes
    EXPECT_EQ(movie.currentFrame(), 14);
}

TEST_F(TimelineTest, MovieHaltsItselfOnItsStopFrameAndPlayGoesOn) {
    addLesson("a.swf", 20, k24fps, 5, swf::Compression::Zlib);
    movie.setMovie("a.swf");
    advance(166);  // 3.98 frames: frame 4
    EXPECT_EQ(movie.currentFrame(), 4);
    EXPECT_TRUE(movie.isPlaying());
    advance(1);
    EXPECT_EQ(movie.currentFrame(), 5);
    EXPECT_FALSE(movie.isPlaying());
    advance(3000);
    EXPECT_EQ(movie.currentFrame(), 5);
    movie.play();  // the stop on frame 5 has run: go on to 6
    EXPECT_TRUE(movie.isPlaying());
    advance(42);
    EXPECT_EQ(movie.currentFrame(), 6);
    // After the wrap the stop frame halts the movie again.
    advance(42 * 20);
    EXPECT_EQ(movie.currentFrame(), 5);
    EXPECT_FALSE(movie.isPlaying());
}

TEST_F(TimelineTest, StopOnTheFirstFrameHaltsAtOnce) {
    addLesson("a.swf", 20, k24fps, 1);
    movie.setMovie("a.swf");
    EXPECT_EQ(movie.currentFrame(), 1);
    EXPECT_FALSE(movie.isPlaying());
}

// gotoAndStop(n) in a frame's script: the movie halts on n, where the player shows it.
TEST_F(TimelineTest, GotoAndStopHaltsOnItsTarget) {
    const struct {
        const char* what;
        int frame, target;
        bool loop;
        std::int64_t haltsAtMs;  // when the frame holding the jump is entered
    } cases[] = {
        {"ahead", 5, 15, true, 167},
        {"back", 15, 3, true, 584},
        {"in the first frame, at once", 1, 8, true, 0},
        {"in the last frame, loop off", 20, 2, false, 792},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        swf::FixtureOptions o;
        o.frames = 20;
        o.frameRateFixed = k24fps;
        o.jump = swf::FixtureOptions::Jump{c.frame, c.target, true};
        files["j.swf"] = swf::makeFixtureMovie(o);
        movie.setLoop(c.loop);
        movie.setMovie("j.swf");
        if (c.haltsAtMs > 0) {
            advance(c.haltsAtMs - 1);
            EXPECT_EQ(movie.currentFrame(), c.frame - 1);
            EXPECT_TRUE(movie.isPlaying());
            advance(1);
        }
        EXPECT_EQ(movie.currentFrame(), c.target);
        EXPECT_FALSE(movie.isPlaying());
        advance(2000);
        EXPECT_EQ(movie.currentFrame(), c.target);
        movie.play();  // on from the target
        advance(42);
        EXPECT_EQ(movie.currentFrame(), c.target + 1);
        EXPECT_TRUE(movie.isPlaying());
    }
}

TEST_F(TimelineTest, MovieLoadedWhileHaltedStarts) {
    addLesson("a.swf", 50, k24fps);
    addLesson("b.swf", 30, 12 * 256);
    movie.setMovie("a.swf");
    advance(300);
    movie.stop();
    movie.setMovie("b.swf");
    EXPECT_EQ(movie.totalFrames(), 30);
    EXPECT_EQ(movie.currentFrame(), 1);
    EXPECT_TRUE(movie.isPlaying());
    advance(250);  // 12 fps: 3 frames on
    EXPECT_EQ(movie.currentFrame(), 4);
}

TEST_F(TimelineTest, MissingOrBadFileLoadsNothing) {
    addLesson("a.swf", 50, k24fps);
    files["bad.swf"] = ByteSet{'n', 'o', 't', ' ', 's', 'w', 'f', 0, 0, 0};
    movie.setMovie("a.swf");
    advance(300);
    for (const Text name : {"missing.swf", "bad.swf", ""}) {
        movie.setMovie(name);
        EXPECT_EQ(movie.movie(), name);
        EXPECT_EQ(movie.totalFrames(), 0) << name;
        EXPECT_EQ(movie.currentFrame(), 0) << name;
        EXPECT_FALSE(movie.isPlaying()) << name;
        movie.play();
        EXPECT_FALSE(movie.isPlaying()) << name;
    }
    // A good movie after a failed one plays normally.
    movie.setMovie("a.swf");
    EXPECT_EQ(movie.currentFrame(), 1);
    EXPECT_TRUE(movie.isPlaying());
}

TEST_F(TimelineTest, ZeroRateAndZeroFrameCountGetUsableValues) {
    addLesson("zero-rate.swf", 40, 0);
    movie.setMovie("zero-rate.swf");
    EXPECT_EQ(movie.frameRateFixed(), 12 * 256);
    advance(1000);
    EXPECT_EQ(movie.currentFrame(), 13);

    ByteSet noFrames = files["zero-rate.swf"];
    // Frame count is the u16 after the RECT (5 + 4*nbits bits) and the rate.
    const int nbits = noFrames[8] >> 3;
    const std::size_t at = 8 + (5 + 4 * nbits + 7) / 8 + 2;
    noFrames[at] = noFrames[at + 1] = 0;
    files["no-frames.swf"] = noFrames;
    movie.setMovie("no-frames.swf");
    EXPECT_EQ(movie.totalFrames(), 1);
    EXPECT_EQ(movie.currentFrame(), 1);
}

TEST_F(TimelineTest, FractionalRateIsExact) {
    addLesson("a.swf", 1000, 12 * 256 + 128);  // 12.5 fps: 80 ms per frame
    movie.setMovie("a.swf");
    advance(79);
    EXPECT_EQ(movie.currentFrame(), 1);
    advance(1);
    EXPECT_EQ(movie.currentFrame(), 2);
    advance(80 * 998 - 1);
    EXPECT_EQ(movie.currentFrame(), 999);
}

TEST_F(TimelineTest, OneFrameMovie) {
    addLesson("one.swf", 1, k24fps);
    movie.setMovie("one.swf");
    advance(1000);
    EXPECT_EQ(movie.currentFrame(), 1);
    EXPECT_FALSE(movie.isPlaying());  // nowhere to go: halted on its frame, as the engine does
    movie.play();
    advance(1000);
    EXPECT_FALSE(movie.isPlaying());
    EXPECT_EQ(movie.currentFrame(), 1);
}

TEST_F(TimelineTest, QuestionsDoNotReload) {
    addLesson("a.swf", 10, k24fps);
    movie.setMovie("a.swf");
    for (int i = 0; i < 50; ++i) {
        advance(10);
        (void)movie.currentFrame();
        (void)movie.isPlaying();
        (void)movie.totalFrames();
    }
    EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace velnor
