// Playback control: lesson starts, previous and next past the ends, halt and continue,
// the loop modes and the 10 ms progress tick with its end-of-lesson advance.
#include <gtest/gtest.h>

#include <algorithm>

#include "forms/player_unit_names.h"
#include "forms/window_descriptions.h"
#include "platform/files/program_folder.h"
#include "tests/support/lesson_files.h"
#include "tests/support/test_program.h"

namespace velnor::testing {
namespace {

using namespace forms::player_units;
using namespace std::chrono_literals;
const std::string kPlayer = forms::kPlayerWindow;
const std::string kSample = forms::kSampleCourseWindow;
const Text kFolder = "\\velnor\\sz\\";

// --- the tick's arithmetic, on a movie whose readings the test sets ----------------------

class ScriptedMovie : public MovieControl {
public:
    // The readings the tick takes; tests write them directly between ticks, and the movie never
    // moves by itself.
    int frames = 0, current = 0;
    bool playing = false;
    // Counts setLoop calls and ignores the value passed.
    int loopWrites = 0;

    void setMovie(const Text& m) override { movie_ = m; }
    Text movie() const override { return movie_; }
    void setLoop(bool) override { ++loopWrites; }
    // loop() always reports true, so only loopWrites shows whether the tick wrote the loop flag.
    bool loop() const override { return true; }
    int totalFrames() const override { return frames; }
    int currentFrame() const override { return current; }
    bool isPlaying() const override { return playing; }
    void play() override { playing = true; }
    void stop() override { playing = false; }

private:
    Text movie_;
};

class ScriptedMovies : public MovieFactory {
public:
    // Points at the most recently created movie; the runtime owns it through the returned
    // unique_ptr, so the pointer is usable only while that movie unit lives.
    ScriptedMovie* last = nullptr;
    std::unique_ptr<MovieControl> createMovie(const Window&, const Unit&) override {
        auto movie = std::make_unique<ScriptedMovie>();
        last = movie.get();
        return movie;
    }
};

// Copies the backend's platform and swaps only the movie factory; the aggregate's field order must
// match Platform's.
Platform withMovies(HeadlessBackend& backend, MovieFactory& movies) {
    const Platform p = backend.platform();
    return Platform{p.view, p.loop, p.dialogs, p.desktop, p.music, movies, p.resources};
}

// PlayerWindow of the whole program, with a scripted movie area.
class ScriptedPlayer {
public:
    // Members are built in declaration order, not initializer order: folder, backend, movies and
    // handlers exist before rt takes them, and program and user come after rt.
    ScriptedPlayer() : rt(withMovies(backend, movies), handlers), program{rt, {}}, user(backend, rt) {
        backend.attach(&rt);
        // The program folder points at the temporary folder before the program starts, so
        // writeLesson and the scan both use it.
        overrideProgramFolder(folder.path().string());
        assembleProgram(handlers, program);
        startProgram(program);
        // The lesson is written before the click, because the scan runs when the player opens.
        writeLesson(kFolder + "a.swf", lessonOf(10));
        user.click(forms::kMainWindow, "识字");
    }
    // Resets atExit and the folder override, so the next case in a loop starts without them.
    ~ScriptedPlayer() {
        atExit(nullptr);
        overrideProgramFolder(std::nullopt);
    }
    // Dereferences last, so at least one movie unit must have been created.
    ScriptedMovie& movie() { return *movies.last; }
    int bar() const { return user.readInt(kPlayer, kProgressBar, Role::Position); }

    TempFolder folder;
    HeadlessBackend backend;
    ScriptedMovies movies;
    HandlerRegistry handlers;
    Runtime rt;
    Program program;
    Scenario user;
};

// One set of tick inputs and the bar position they must produce.
struct TickCase {
    int current, total;
    bool playing;
    int bar;
};

TEST(ProgressTick, BarIsTheTruncatedPercentOfFramesAndFreezesWhileHalted) {
    const TickCase cases[] = {
        {29, 100, true, 28},   // 29 / 100 * 100 = 28.999999999999996
        {57, 100, true, 56},
        {99, 100, true, 99},
        {100, 100, true, 99},  // 100 is held at the bar's maximum
        {1, 3, true, 33},
        {1, 0, true, 0},       // a movie without frames
        {0, 0, true, 0},
        {50, 100, false, 0},   // halted: the bar keeps the value it had (0 here)
    };
    // A fresh player for each case, so every case starts with the bar at 0.
    for (const TickCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.total));
        ScriptedPlayer p;
        p.movie().current = c.current;
        p.movie().frames = c.total;
        p.movie().playing = c.playing;
        // 10 ms is exactly one tick of the progress timer, whose interval is 10.
        p.user.advance(10ms);
        EXPECT_EQ(p.bar(), c.bar);
    }
}

TEST(ProgressTick, LoopOneModeWritesLoopOnEveryPlayingTickOnly) {
    ScriptedPlayer p;
    p.movie().frames = 100;
    p.movie().current = 10;
    p.movie().playing = true;
    // 50 ms is five ticks, and none of them writes the loop flag while no mode is chosen.
    p.user.advance(50ms);
    EXPECT_EQ(p.movie().loopWrites, 0) << "no mode";
    ASSERT_TRUE(p.user.click(kPlayer, kLoopOneRadio));
    p.user.advance(50ms);
    // Five playing ticks in loop-one mode give five writes.
    EXPECT_EQ(p.movie().loopWrites, 5);
    p.movie().playing = false;
    p.user.advance(50ms);
    // While playing is false the tick writes nothing.
    EXPECT_EQ(p.movie().loopWrites, 5);
}

// --- playback on the headless timeline (frames counted from 1) ----------------------------

// A subject with `count` lessons of `frames` frames at one frame per tick; the window open.
struct PlayerWithLessons {
    // Writes count lessons named lesson0 upward, each 100 frames long, plus an idle movie when a
    // frame count is given; everything is written before start so the scan sees it.
    explicit PlayerWithLessons(int count, std::optional<int> idleFrames = {}) {
        if (idleFrames) writeIdleMovie(lessonOf(*idleFrames));
        for (int i = 0; i < count; ++i) writeLesson(kFolder + "lesson" + std::to_string(i) + ".swf", lessonOf(100));
        p.start();
        p.user.click(forms::kMainWindow, "识字");
        const UnitRef list{kPlayer, kLessonList};
        // The items are kept in list order, so tests can map an index to its name.
        for (int i = 0; i < p.rt.listItemCount(list); ++i) items.push_back(p.rt.listItemText(list, i));
    }
    MovieControl& movie() { return *p.rt.movie({kPlayer, kMovie}); }
    int selection() { return p.user.readInt(kPlayer, kLessonList, Role::CurrentSelection); }
    int bar() { return p.user.readInt(kPlayer, kProgressBar, Role::Position); }
    Text title() { return p.user.readText(kPlayer, "", Role::Caption); }
    // For an empty item this gives the folder followed by ".swf", the path of the empty item.
    Text pathOf(const Text& item) { return programFolder() + kFolder + item + ".swf"; }
    // As a user gets there: the loop-one radio lies on top, then the loop-all one shows.
    void chooseLoopAll() {
        ASSERT_TRUE(p.user.click(kPlayer, kLoopOneRadio));
        ASSERT_TRUE(p.user.click(kPlayer, kLoopAllRadio));
    }

    TestProgram p;
    std::vector<Text> items;
};

TEST(Playback, BarFollowsTheTimelineFromFrameOne) {
    PlayerWithLessons w(1);
    ASSERT_TRUE(w.p.user.doubleClickItem(kPlayer, kLessonList, 0));
    // Each step adds step / 10 frames: 1 + 28 = 29 reads 28 (28.99 truncated), 29 + 28 = 57 reads
    // 56, and 57 + 42 = 99 reads 99.
    const std::pair<std::chrono::milliseconds, int> steps[] = {{280ms, 28}, {280ms, 56}, {420ms, 99}};
    int frame = 1;
    for (const auto& [step, bar] : steps) {
        w.p.user.advance(step);
        frame += static_cast<int>(step.count() / 10);
        EXPECT_EQ(w.movie().currentFrame(), frame);
        EXPECT_EQ(w.bar(), bar) << "frame " << frame;
    }
    EXPECT_EQ(w.selection(), 0) << "no mode: nothing advances at 99";
}

TEST(Playback, LoopAllStartsTheNextItemWhenTheBarReads99) {
    PlayerWithLessons w(3);
    ASSERT_TRUE(w.p.user.doubleClickItem(kPlayer, kLessonList, 0));
    w.chooseLoopAll();
    EXPECT_EQ(w.p.user.readText(kPlayer, kLoopCaption, Role::Caption), "课程全部循环");
    // 97 ticks take the lesson to frame 98, where the bar is still below 99, so nothing advances.
    w.p.user.advance(970ms);  // frame 98
    EXPECT_EQ(w.selection(), 0);
    // At frame 99 the bar reads 99, which is the advance point.
    w.p.user.advance(10ms);   // frame 99: the bar reads 99
    EXPECT_EQ(w.selection(), 1);
    EXPECT_EQ(w.movie().movie(), w.pathOf(w.items[1]));
    EXPECT_EQ(w.title(), "宝贝正在学习《" + w.items[1] + "》");
    // Starting the next item puts the loop-one radio back in view and hides the loop-all one.
    EXPECT_TRUE(w.p.user.readBool(kPlayer, kLoopOneRadio, Role::Visible));
    EXPECT_FALSE(w.p.user.readBool(kPlayer, kLoopAllRadio, Role::Visible));
    w.p.user.advance(10ms);
    // One tick after the start the new lesson is at frame 2, and 2 / 100 * 100 reads 2.
    EXPECT_EQ(w.bar(), 2) << "the next lesson plays from its start";
}

TEST(Playback, LoopAllFromTheIdleMovieWithNothingSelectedStartsTheFirstItem) {
    // The 10-frame idle movie reaches frame 9 after 80 ms, which reads 90. At 90 ms it reaches
    // frame 10, which reads 100 and is held at 99, so the advance moves from -1 to item 0.
    PlayerWithLessons w(2, 10);  // the idle movie's last frame reads 100, held at 99
    w.chooseLoopAll();
    w.p.user.advance(80ms);
    EXPECT_EQ(w.selection(), -1);
    w.p.user.advance(10ms);
    EXPECT_EQ(w.selection(), 0);
    EXPECT_EQ(w.movie().movie(), w.pathOf(w.items[0]));
}

TEST(Playback, LoopAllPastTheLastItemStartsTheEmptyItem) {
    PlayerWithLessons w(2);
    ASSERT_TRUE(w.p.user.doubleClickItem(kPlayer, kLessonList, 1));
    w.chooseLoopAll();
    // Started on the last item, index 1. At frame 99 the advance goes to index 2, which the list
    // does not hold, so nothing is selected and the empty item plays without a message.
    w.p.user.advance(980ms);
    EXPECT_EQ(w.selection(), -1);
    EXPECT_EQ(w.movie().movie(), programFolder() + kFolder + ".swf");
    EXPECT_EQ(w.title(), "宝贝正在学习《》");
    EXPECT_TRUE(w.p.backend.messages().empty());
}

TEST(Playback, LoopAllDoesNotAdvanceWhileHaltedAndDoesAfterContinue) {
    PlayerWithLessons w(2);
    ASSERT_TRUE(w.p.user.doubleClickItem(kPlayer, kLessonList, 0));
    w.chooseLoopAll();
    // 50 ticks take the lesson from frame 1 to frame 51.
    w.p.user.advance(500ms);  // frame 51
    ASSERT_TRUE(w.p.user.click(kPlayer, kPause));
    EXPECT_FALSE(w.movie().isPlaying());
    EXPECT_TRUE(w.p.user.readBool(kPlayer, kPlay, Role::Visible));
    EXPECT_FALSE(w.p.user.readBool(kPlayer, kPause, Role::Visible));
    // While halted the bar stays at 51 and loop-all does not advance.
    w.p.user.advance(5000ms);
    EXPECT_EQ(w.bar(), 51);
    EXPECT_EQ(w.selection(), 0);

    ASSERT_TRUE(w.p.user.click(kPlayer, kPlay));
    EXPECT_TRUE(w.p.user.readBool(kPlayer, kPause, Role::Visible));
    EXPECT_FALSE(w.p.user.readBool(kPlayer, kPlay, Role::Visible));
    // 47 more ticks take the lesson from frame 51 to frame 98, one tick short of the advance.
    w.p.user.advance(470ms);  // frame 98
    EXPECT_EQ(w.selection(), 0);
    w.p.user.advance(10ms);
    EXPECT_EQ(w.selection(), 1);
}

TEST(Playback, LoopAllHaltedWithTheBarAt99WaitsForContinue) {
    PlayerWithLessons w(2);
    ASSERT_TRUE(w.p.user.doubleClickItem(kPlayer, kLessonList, 0));
    // 98 ticks take the lesson to frame 99, which reads 99, but with no mode chosen nothing
    // advances.
    w.p.user.advance(980ms);  // no mode yet: the bar reads 99, nothing happens
    ASSERT_EQ(w.bar(), 99);
    ASSERT_TRUE(w.p.user.click(kPlayer, kPause));
    w.chooseLoopAll();
    // Halted at 99 with loop-all chosen, still nothing advances.
    w.p.user.advance(1000ms);
    EXPECT_EQ(w.selection(), 0);
    ASSERT_TRUE(w.p.user.click(kPlayer, kPlay));
    w.p.user.advance(10ms);  // frame 100 still reads 99
    EXPECT_EQ(w.selection(), 1);
}

TEST(Playback, LoopOneAfterLoopAllStopsTheAdvance) {
    PlayerWithLessons w(2);
    ASSERT_TRUE(w.p.user.doubleClickItem(kPlayer, kLessonList, 0));
    w.chooseLoopAll();
    ASSERT_TRUE(w.p.user.click(kPlayer, kLoopOneRadio));  // the radio in view in loop-all mode
    EXPECT_EQ(w.p.user.readText(kPlayer, kLoopCaption, Role::Caption), "循环本课程");
    EXPECT_TRUE(w.p.user.readBool(kPlayer, kLoopOneRadio, Role::Checked));
    EXPECT_FALSE(w.p.user.readBool(kPlayer, kLoopAllRadio, Role::Checked));
    EXPECT_TRUE(w.p.user.readBool(kPlayer, kLoopAllRadio, Role::Visible));
    EXPECT_FALSE(w.p.user.readBool(kPlayer, kLoopOneRadio, Role::Visible));
    // 300 ticks would run past the lesson's end more than once, yet loop-one keeps item 0 and
    // keeps it playing.
    w.p.user.advance(3000ms);
    EXPECT_EQ(w.selection(), 0);
    EXPECT_EQ(w.movie().movie(), w.pathOf(w.items[0]));
    EXPECT_TRUE(w.movie().loop());
    EXPECT_TRUE(w.movie().isPlaying()) << "the lesson repeats";
}

struct StepCase {
    const char* name;
    int startAt;  // item double-clicked first; -1: none
    const char* button;
    int selection;  // afterwards
};

TEST(Playback, PreviousAndNextPastBothEndsStartWhateverTheListGives) {
    // Previous and next move the selection by one. Any index the list does not hold leaves nothing
    // selected, and the empty item plays.
    const StepCase cases[] = {
        {"next with nothing selected", -1, kNext, 0},
        {"previous with nothing selected", -1, kPrevious, -1},
        {"previous on the first", 0, kPrevious, -1},
        {"next on the last", 2, kNext, -1},
        {"previous in the middle", 1, kPrevious, 0},
        {"next in the middle", 1, kNext, 2},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWithLessons w(3);
        if (c.startAt >= 0) {
            ASSERT_TRUE(w.p.user.doubleClickItem(kPlayer, kLessonList, c.startAt));
        }
        ASSERT_TRUE(w.p.user.click(kPlayer, c.button));
        EXPECT_EQ(w.selection(), c.selection);
        // With nothing selected the expected item is empty, so its path is the folder followed by
        // ".swf".
        const Text item = c.selection >= 0 ? w.items[static_cast<size_t>(c.selection)] : Text();
        EXPECT_EQ(w.movie().movie(), w.pathOf(item));
        EXPECT_EQ(w.title(), "宝贝正在学习《" + item + "》");
    }
}

TEST(Playback, SamplePreviousBeforeTheFirstItemPlaysTheEmptyAddress) {
    TestProgram p;
    p.start();
    ASSERT_TRUE(p.rt.loadWindow(kSample));
    ASSERT_TRUE(p.user.doubleClickItem(kSample, kLessonList, 0));
    ASSERT_FALSE(p.program.state.onlineMovieUrl.empty());
    ASSERT_TRUE(p.user.click(kSample, kPrevious));
    EXPECT_EQ(p.user.readInt(kSample, kLessonList, Role::CurrentSelection), -1);
    EXPECT_EQ(p.program.state.onlineMovieUrl, "");
    // The empty address is handed to the movie as it is.
    EXPECT_EQ(p.rt.movie({kSample, kMovie})->movie(), "");
    ASSERT_TRUE(p.user.click(kSample, kNext));  // -1 + 1
    EXPECT_EQ(p.program.state.onlineMovieUrl, p.rt.listItemText({kSample, kLessonList}, 0).substr(16));
}

// Starting another item while paused plays its file but leaves the play button in view; pressing
// play then resumes playback.
TEST(Playback, ALessonStartedAfterPauseLeavesPlayInView) {
    PlayerWithLessons w(2);
    ASSERT_TRUE(w.p.user.doubleClickItem(kPlayer, kLessonList, 0));
    ASSERT_TRUE(w.p.user.click(kPlayer, kPause));
    ASSERT_TRUE(w.p.user.doubleClickItem(kPlayer, kLessonList, 1));
    EXPECT_EQ(w.movie().movie(), w.pathOf(w.items[1]));
    EXPECT_TRUE(w.p.user.readBool(kPlayer, kPlay, Role::Visible));
    EXPECT_FALSE(w.p.user.readBool(kPlayer, kPause, Role::Visible));
    ASSERT_TRUE(w.p.user.click(kPlayer, kPlay));
    EXPECT_TRUE(w.movie().isPlaying());
    EXPECT_TRUE(w.p.user.readBool(kPlayer, kPause, Role::Visible));
}

}  // namespace
}  // namespace velnor::testing
