// The study-time limit: PlayerWindow's countdown from the panel's minutes box, and what
// happens when it runs out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "forms/player_unit_names.h"
#include "forms/window_descriptions.h"
#include "tests/parental/parental_fixture.h"
#include "tests/support/lesson_files.h"

namespace velnor::testing {
namespace {

using namespace std::chrono_literals;
using namespace forms::player_units;
const std::string kMain = forms::kMainWindow;
const std::string kPlayer = forms::kPlayerWindow;
const std::string kLock = forms::kLockWindow;

// A program with two lessons in 识字 and the given minutes typed into the panel (not saved).
void startWithLimit(ParentalProgram& p, const Text& minutes) {
    // Two lessons so that the player has a list to play and a next lesson to move to.
    writeLesson("\\velnor\\sz\\a.swf", lessonOf(500));
    writeLesson("\\velnor\\sz\\b.swf", lessonOf(500));
    p.writeSettings(kInstalledSettings);
    p.start();
    p.openPanel();
    p.typeInto("时间编辑框1", minutes);
    // Cancel hides the panel but keeps the typed minutes in the box, which the player reads
    // unsaved.
    p.user.click(kMain, "设定取消按钮");
}

void openSubject(ParentalProgram& p) {
    ASSERT_TRUE(p.user.click(kMain, "识字"));
    ASSERT_TRUE(p.user.isOpen(kPlayer));
}

TEST(StudyTime, TheBoxArmsThePlayersTimerInMilliseconds) {
    // The interval is minutes times 60000. For example, 999 gives 59940000 and 35791 gives
    // 2147460000, still within int32. 35792 would give 2147520000, so it is capped at 2147483647.
    // "-5" gives 0, and "12ab" is read as 12, giving 720000.
    const std::pair<Text, int> cases[] = {
        {"", 0}, {"0", 0}, {"1", 60000}, {"999", 59940000}, {"35791", 2147460000},
        {"35792", 2147483647}, {"-5", 0}, {"12ab", 720000},
    };
    for (const auto& [minutes, interval] : cases) {
        ParentalProgram p;
        // The box starts empty; each case then writes its text straight into the box.
        startWithLimit(p, "");
        p.rt.writeProperty({kMain, "时间编辑框1"}, Role::Content, minutes);  // as a hand-edited file would
        openSubject(p);
        EXPECT_EQ(p.user.readInt(kPlayer, kStudyTimer, Role::Interval), interval) << minutes;
    }
}

// The timer starts when the player opens, not at program start. Pausing, moving to the next lesson
// and going full screen do not reset it.
TEST(StudyTime, OneMinuteLocksSixtySecondsAfterThePlayerOpenedWhateverThePlayerDid) {
    ParentalProgram p;
    startWithLimit(p, "1");
    p.user.advance(5s);
    openSubject(p);
    p.user.doubleClickItem(kPlayer, kLessonList, 0);
    p.user.advance(10s);
    p.user.click(kPlayer, kPause);
    p.user.advance(10s);
    p.user.click(kPlayer, kNext);
    p.user.click(kPlayer, kFullScreen);
    // 10 s + 10 s + 39.99 s puts the time at 59.99 s after the player opened, just short of the
    // minute.
    p.user.advance(39990ms);
    EXPECT_FALSE(p.user.isOpen(kLock));
    EXPECT_TRUE(p.user.isOpen(kPlayer));
    p.user.advance(10ms);
    EXPECT_TRUE(p.user.isOpen(kLock));
    EXPECT_FALSE(p.user.isOpen(kPlayer));
    EXPECT_TRUE(p.user.readBool(kMain, "", Role::Disabled));
    EXPECT_FALSE(p.user.readBool(kMain, "", Role::Visible)) << "no mayClose: MainWindow stays hidden";
    // The lock shows the usage clock: 5 s before the player opened plus 60 s in it gives 00:01:05.
    EXPECT_EQ(p.user.readText(kLock, "标签3", Role::Caption), "00:01:05");
}

TEST(StudyTime, ClosingThePlayerEndsTheCountdownAndReopeningStartsAFullOne) {
    ParentalProgram p;
    startWithLimit(p, "10");
    openSubject(p);
    // Nine of the ten minutes are used before closing, and closing shows MainWindow again.
    p.user.advance(9min);
    p.user.close(kPlayer);
    EXPECT_TRUE(p.user.readBool(kMain, "", Role::Visible));
    p.user.advance(5min);
    EXPECT_FALSE(p.user.isOpen(kLock));
    openSubject(p);
    // The reopened player counts a full ten minutes: at 9:59 there is still no lock, and one more
    // second brings it.
    p.user.advance(9min + 59s);
    EXPECT_FALSE(p.user.isOpen(kLock));
    p.user.advance(1s);
    EXPECT_TRUE(p.user.isOpen(kLock));
}

// An empty or zero limit arms no timer, even after 30 minutes.
TEST(StudyTime, NoLimitAndTheSamplePlayerNeverLock) {
    for (const Text minutes : {"", "0"}) {
        ParentalProgram p;
        startWithLimit(p, minutes);
        openSubject(p);
        p.user.advance(30min);
        EXPECT_FALSE(p.user.isOpen(kLock)) << minutes;
    }
    ParentalProgram p;
    startWithLimit(p, "1");
    // The sample course window is not the player, so a one-minute limit never locks it.
    ASSERT_TRUE(p.rt.loadWindow(forms::kSampleCourseWindow));
    p.user.advance(5min);
    EXPECT_FALSE(p.user.isOpen(kLock));
    EXPECT_TRUE(p.user.isOpen(forms::kSampleCourseWindow));
}

TEST(StudyTime, TheNoLessonsPromptGoesWithThePlayer) {
    ParentalProgram p;
    p.start();
    p.openPanel();
    p.typeInto("时间编辑框1", "1");
    // No settings file is written here; the one minute typed into the box is enough.
    ASSERT_TRUE(p.user.click(kMain, "学英语"));  // a subject without lessons
    p.user.settle();
    ASSERT_TRUE(p.user.isOpen(forms::kNoLessonsWindow));
    // When the limit runs out, the lock closes the no-lessons prompt along with the player.
    p.user.advance(1min);
    EXPECT_TRUE(p.user.isOpen(kLock));
    EXPECT_FALSE(p.user.isOpen(kPlayer));
    EXPECT_FALSE(p.user.isOpen(forms::kNoLessonsWindow));
}

// The sibling program: a script that notes how it was started.
std::string startedAs(ParentalProgram& p, bool installed) {
    // Written only by the sibling script, so its presence alone shows that the script ran.
    const std::filesystem::path record = p.folder() / "started";
    if (installed) {
        const std::filesystem::path sibling = p.folder() / "fne" / "tamsivekorlin.exe";
        std::filesystem::create_directories(sibling.parent_path());
        // The script records $0 and $# in started.part, then moves it to started, so the poll
        // below never reads a half-written note.
        std::ofstream(sibling) << "#!/bin/sh\nprintf '%s|%s' \"$0\" \"$#\" > \"$(dirname \"$0\")/../started.part\"\n"
                                  "mv \"$(dirname \"$0\")/../started.part\" \"$(dirname \"$0\")/../started\"\n";
        chmod(sibling.c_str(), 0755);
    }
    startWithLimit(p, "1");
    openSubject(p);
    const std::size_t messages = p.backend.messages().size();
    p.user.advance(1min);
    EXPECT_TRUE(p.user.isOpen(kLock));
    EXPECT_EQ(p.backend.messages().size(), messages) << "whether it started is not reported";
    if (!installed) return {};
    // It runs on its own; wait until it has written its note.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) std::this_thread::sleep_for(10ms);
    std::ifstream in(record);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(StudyTime, TheSiblingProgramStartsWithItsPathAndNoArguments) {
    ParentalProgram p;
    const std::string note = startedAs(p, true);
    // "|0" means the script got no arguments, and $0 shows it was started by its full path.
    EXPECT_EQ(note, (p.folder() / "fne" / "tamsivekorlin.exe").string() + "|0");
}

// Without the sibling, the lock still comes and MainWindow is still disabled.
TEST(StudyTime, AMissingSiblingProgramChangesNothing) {
    ParentalProgram p;
    startedAs(p, false);
    EXPECT_TRUE(p.user.isOpen(kLock));
    EXPECT_TRUE(p.user.readBool(kMain, "", Role::Disabled));
    EXPECT_FALSE(std::filesystem::exists(p.folder() / "started"));
}

}  // namespace
}  // namespace velnor::testing
