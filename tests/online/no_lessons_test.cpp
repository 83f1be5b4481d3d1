// NoLessonsWindow and the web links: the sample course offered for an empty subject, and
// which page every link of the program opens.
#include <gtest/gtest.h>

#include "forms/player_unit_names.h"
#include "forms/web_addresses.h"
#include "forms/window_descriptions.h"
#include "tests/support/lesson_files.h"
#include "tests/support/test_program.h"

namespace velnor::testing {
namespace {

using namespace forms::player_units;
namespace nl = forms::no_lessons_units;
// Names of the four windows these tests open or look for.
const std::string kMain = forms::kMainWindow;
const std::string kPlayer = forms::kPlayerWindow;
const std::string kSample = forms::kSampleCourseWindow;
const std::string kNoLessons = forms::kNoLessonsWindow;

// Starts the program and opens a subject with no lesson files, which shows the prompt instead of
// lessons. The ASSERTs only return from this void helper, so callers carry on after a failure.
void openEmptySubject(TestProgram& p) {
    p.start();
    ASSERT_TRUE(p.user.click(kMain, "识字"));
    ASSERT_TRUE(p.user.isOpen(kNoLessons));
}

TEST(NoLessonsWindow, TrySamplesLeavesOnlyTheSampleCourseWithMainWindowHiddenAndSilent) {
    TestProgram p;
    openEmptySubject(p);
    // The idle movie is written only after the prompt is up. The sample course finds it on opening
    // and plays it, as checked below.
    writeIdleMovie(lessonOf(50));
    ASSERT_TRUE(p.user.click(kNoLessons, nl::kSampleLink));

    EXPECT_FALSE(p.user.isOpen(kPlayer));
    EXPECT_FALSE(p.user.isOpen(kNoLessons));
    ASSERT_TRUE(p.user.isOpen(kSample));
    // The list holds 58 lessons with none selected (-1). The windowed layout makes the window 768
    // - 40 = 728 high and the list 155 wide.
    EXPECT_EQ(p.rt.listItemCount({kSample, kLessonList}), 58);
    EXPECT_EQ(p.user.readInt(kSample, kLessonList, Role::CurrentSelection), -1);
    EXPECT_EQ(p.user.readInt(kSample, "", Role::Height), 768 - 40) << "windowed layout";
    EXPECT_EQ(p.user.readInt(kSample, kLessonList, Role::Width), 155);
    EXPECT_TRUE(p.rt.movie({kSample, kMovie})->isPlaying()) << "the idle movie";
    EXPECT_TRUE(p.user.isOpen(kMain));
    // MainWindow stays open but hidden, and a musicPlaying() of 0 means no background music has
    // started.
    EXPECT_FALSE(p.user.readBool(kMain, "", Role::Visible));
    EXPECT_EQ(p.backend.musicPlaying(), 0);
    EXPECT_TRUE(p.backend.openedUrls().empty()) << "the pressed link opens no page";

    // The user closes the sample course: MainWindow comes back, still silent.
    p.user.close(kSample);
    EXPECT_FALSE(p.user.isOpen(kSample));
    EXPECT_TRUE(p.user.readBool(kMain, "", Role::Visible));
    EXPECT_EQ(p.backend.musicPlaying(), 0);
}

// The prompt has five units at {50, 50, 562, 238}. Its note is 80 bytes with a CR LF between two
// lines. Both links carry an empty target, so the pages they open, tested below, do not come from
// the description.
TEST(NoLessonsWindow, DescriptionIsTheFiveUnitPrompt) {
    const WindowDesc& w = forms::noLessonsWindow();
    EXPECT_EQ(w.units.size(), 5u);
    EXPECT_EQ(w.rect, (Rect{50, 50, 562, 238}));
    const UnitDesc* note = w.findUnit(nl::kNote);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->caption.size(), 80u) << "two GBK lines and a CR LF";
    EXPECT_NE(note->caption.find("\r\n"), Text::npos);
    for (const char* link : {nl::kSampleLink, nl::kCourseLink}) EXPECT_TRUE(w.findUnit(link)->target.empty());
}

// One row per link: the setup that brings up the window holding the link, the window and unit
// names, and the function returning the page the link must open.
struct LinkCase {
    const char* name;
    void (*open)(TestProgram&);  // brings the link's window up
    std::string window;
    const char* link;
    Text (*page)();
};

void openNothing(TestProgram& p) { p.start(); }
void openPlayer(TestProgram& p) {
    p.start();
    p.user.click(kMain, "识字");
}
// Loads the sample course window directly, without going through the prompt, and lets the program
// settle before any click.
void openSample(TestProgram& p) {
    p.start();
    p.rt.loadWindow(kSample);
    p.user.settle();
}

// The prompt's course link opens the short address. The players' download links and MainWindow's
// site link open the long one, and the shop link opens its own page.
const LinkCase kLinks[] = {
    {"course download of the prompt", openPlayer, kNoLessons, nl::kCourseLink, forms::coursePageShortAddress},
    {"course download of PlayerWindow", openPlayer, kPlayer, kDownloadLink, forms::coursePageLongAddress},
    {"course download of SampleCourseWindow", openSample, kSample, kDownloadLink, forms::coursePageLongAddress},
    {"MainWindow's site link", openNothing, kMain, "超级链接框2", forms::coursePageLongAddress},
    {"MainWindow's shop link", openNothing, kMain, "超级链接框1", forms::shopDealAddress},
};

// Each row gets a fresh program, and SCOPED_TRACE adds the row name to any failure. Two clicks
// must give two identical entries.
TEST(WebLinks, EveryLinkOpensItsPageOnEveryClick) {
    for (const LinkCase& c : kLinks) {
        SCOPED_TRACE(c.name);
        TestProgram p;
        c.open(p);
        ASSERT_TRUE(p.user.click(c.window, c.link));
        ASSERT_TRUE(p.user.click(c.window, c.link));
        EXPECT_EQ(p.backend.openedUrls(), (std::vector<Text>{c.page(), c.page()}));
    }
}

// The download link's target address is overwritten before the click, yet the long course address
// is still opened. The press therefore sets the address again rather than using what the link
// holds.
TEST(WebLinks, PlayerLinksWriteTheCoursePageAgainOnEveryPress) {
    for (auto open : {openPlayer, openSample}) {
        TestProgram p;
        open(p);
        // Which window is open tells which of the two setups ran.
        const std::string window = p.user.isOpen(kSample) ? kSample : kPlayer;
        SCOPED_TRACE(window);
        p.rt.writeProperty({window, kDownloadLink}, Role::TargetAddress, Text("http://elsewhere.example/"));
        ASSERT_TRUE(p.user.click(window, kDownloadLink));
        EXPECT_EQ(p.backend.openedUrls(), std::vector<Text>{forms::coursePageLongAddress()});
    }
}

// Cuts the scheme and the first host label from the long address. If the long address is the
// scheme followed by label.rest, the short one must be the scheme followed by rest. The long
// address must also end in the eight-character path checked last.
TEST(WebLinks, CourseAddressesDifferOnlyByTheLeadingHostLabel) {
    const Text longAddress = forms::coursePageLongAddress();
    const Text shortAddress = forms::coursePageShortAddress();
    const Text scheme = "http://";
    ASSERT_EQ(longAddress.rfind(scheme, 0), 0u);
    const size_t label = longAddress.find('.', scheme.size());
    EXPECT_EQ(scheme + longAddress.substr(label + 1), shortAddress);
    EXPECT_EQ(longAddress.substr(longAddress.size() - 8), "/velnor/");
}

}  // namespace
}  // namespace velnor::testing
