// The player's neighbours and its stacked toggles on the desktop backend: an empty subject
// opens NoLessonsWindow beside the player, "先感受一下" leaves only the sample course, and a
// click where two stacked units share their rectangle reaches the one in view.
#include <QApplication>
#include <QtTest/QTest>

#include "tests/desktop/desktop_program.h"
#include "tests/support/lesson_files.h"

namespace velnor::testing {
namespace {

const char* const kPw = forms::kPlayerWindow;

// The windows a user sees on the screen, by their model names.
std::vector<std::string> visibleWindows(DesktopBackend& backend) {
    std::vector<std::string> shown;
    for (const char* name : {forms::kMainWindow, forms::kPlayerWindow, forms::kSampleCourseWindow,
                             forms::kNoLessonsWindow}) {
        QWidget* w = backend.windowWidget(name);
        if (w != nullptr && w->isVisible()) shown.push_back(name);
    }
    return shown;
}

class EmptySubject : public DesktopProgram {
protected:
    // Opens the empty subject; NoLessonsWindow follows once the player has been activated,
    // which the X server reports in its own time.
    QWidget* openSubject() {
        writeIdleMovie(lessonOf(50));
        startProgram(program);
        waitUntilShown(rig.backend.windowWidget(forms::kMainWindow));
        QTest::mouseClick(unit("识字"), Qt::LeftButton);
        settle();
        const bool opened = QTest::qWaitFor([this] { return rig.backend.windowWidget(forms::kNoLessonsWindow) != nullptr; }, 30000);
        return opened ? rig.backend.windowWidget(forms::kNoLessonsWindow) : nullptr;
    }
};

TEST_F(EmptySubject, OpensNoLessonsWindowBesideThePlayer) {
    QWidget* noLessons = openSubject();
    ASSERT_NE(noLessons, nullptr);
    waitUntilShown(noLessons);
    EXPECT_EQ(visibleWindows(rig.backend), (std::vector<std::string>{forms::kPlayerWindow, forms::kNoLessonsWindow}));
    EXPECT_EQ(rig.backend.windowWidget(kPw)->geometry().topLeft(), QPoint(0, 0)) << "the player in its layout";
}

TEST_F(EmptySubject, TrySamplesLeavesOnlyTheSampleCourse) {
    QWidget* noLessons = openSubject();
    ASSERT_NE(noLessons, nullptr);
    waitUntilShown(noLessons);
    // The link's handler destroys its own window inside the mouse press.
    QTest::mouseClick(unit("超级链接框2", forms::kNoLessonsWindow), Qt::LeftButton);
    settle();
    QWidget* sample = rig.backend.windowWidget(forms::kSampleCourseWindow);
    ASSERT_NE(sample, nullptr);
    waitUntilShown(sample);
    settle();
    EXPECT_EQ(visibleWindows(rig.backend), std::vector<std::string>{forms::kSampleCourseWindow});
    EXPECT_FALSE(rig.rt.isWindowCreated(forms::kNoLessonsWindow));
    EXPECT_FALSE(rig.rt.isWindowCreated(forms::kPlayerWindow));
    int shownTopLevels = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) shownTopLevels += w->isVisible() ? 1 : 0;
    EXPECT_EQ(shownTopLevels, 1) << "no stray window of the destroyed ones stays on the screen";
}

// Stacked toggles: a click at their shared rectangle goes through the window, as a real
// click does, and must reach the unit in view, never the hidden one under or above it.
TEST_F(DesktopProgram, AClickOnStackedTogglesReachesTheUnitInView) {
    writeIdleMovie(lessonOf(500));
    writeLesson(gbk("\\velnor\\sz\\a.swf"), lessonOf(500));
    startProgram(program);
    waitUntilShown(rig.backend.windowWidget(forms::kMainWindow));
    QTest::mouseClick(unit("识字"), Qt::LeftButton);
    settle();
    QWidget* player = rig.backend.windowWidget(kPw);
    ASSERT_NE(player, nullptr);
    waitUntilShown(player);

    struct Toggle {
        const char* upper;  // in view when the window opens
        const char* lower;
    } const toggles[] = {{"停止", "播放"}, {"单选框2", "单选框1"}};
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.upper);
        QWidget* upper = unit(t.upper, kPw);
        QWidget* lower = unit(t.lower, kPw);
        ASSERT_EQ(upper->geometry(), lower->geometry()) << "the two share one rectangle";
        const QPoint at = upper->mapTo(player, upper->rect().center());
        // When the window opens both are visible and the upper one lies on top.
        ASSERT_TRUE(upper->isVisible());
        QWidget* hit = player->childAt(at);
        ASSERT_TRUE(hit == upper || upper->isAncestorOf(hit)) << "the upper unit is the one in view";

        QTest::mouseClick(player->windowHandle(), Qt::LeftButton, {}, at);
        settle();
        EXPECT_FALSE(upper->isVisible()) << "the upper unit's handler ran";
        EXPECT_TRUE(lower->isVisible());

        QTest::mouseClick(player->windowHandle(), Qt::LeftButton, {}, at);
        settle();
        EXPECT_TRUE(upper->isVisible()) << "the second click reached the unit that had come into view";
        EXPECT_FALSE(lower->isVisible());
    }
    // The last click reached 单选框1: the loop-all handler ran.
    EXPECT_EQ(rig.rt.readText({kPw, gbk("标签1")}, Role::Caption), gbk("课程全部循环"));
    EXPECT_TRUE(rig.rt.readBool({kPw, gbk("单选框1")}, Role::Checked));
}

}  // namespace
}  // namespace velnor::testing
