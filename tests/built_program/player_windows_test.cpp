// The player's windows in the built program, as a child meets them: an empty subject opens
// NoLessonsWindow beside PlayerWindow, "先感受一下" leaves only the sample course, and a
// click where two stacked toggles share their rectangle reaches the one in view.
#include <algorithm>
#include <fstream>

#include <QGuiApplication>
#include <QScreen>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "forms/window_descriptions.h"
#include "tests/built_program/built_program.h"
#include "tests/built_program/unit_places.h"
#include "tests/desktop/desktop_fixture.h"
#include "tools/swfgen/lesson_fixture.h"

namespace velnor::testing {
namespace {

constexpr int kDeadlineMs = 60000;  // a start on a busy machine; no assertion is about speed
const QString kNoLessonsTitle = QStringLiteral("提示！！！");

bool isPlayerTitle(const QString& title) { return title.startsWith(kProgramTitle) && title != kProgramTitle; }

// Starts the program and opens 识字; returns the player's window.
ShownWindow openSubject(BuiltProgram& app) {
    app.start();
    const auto main = app.waitForWindow([](const ShownWindow& w) { return w.title == kProgramTitle; }, kDeadlineMs);
    EXPECT_TRUE(main.has_value()) << app.errors().toStdString();
    if (!main) return {};
    app.click(main->id, unitCentre(forms::mainWindow(), "识字"));
    const auto player = app.waitForWindow([](const ShownWindow& w) { return isPlayerTitle(w.title); }, kDeadlineMs);
    EXPECT_TRUE(player.has_value()) << "PlayerWindow";
    return player.value_or(ShownWindow{});
}

std::vector<QString> titles(const std::vector<ShownWindow>& windows) {
    std::vector<QString> all;
    for (const ShownWindow& w : windows) all.push_back(w.title);
    std::sort(all.begin(), all.end());
    return all;
}

TEST(BuiltProgram, AnEmptySubjectOpensNoLessonsBesideThePlayerAndTheSampleLinkLeavesOnlyTheSampleCourse) {
    BuiltProgram app;
    const ShownWindow player = openSubject(app);
    ASSERT_FALSE(player.id.isEmpty());
    // NoLessonsWindow opens when the player is first activated. On a desktop the window
    // manager gives the new window the focus; the tests' bare X server has none, so the
    // test gives it as a window manager would.
    app.giveFocus(player.id);
    const auto noLessons = app.waitForWindow([](const ShownWindow& w) { return w.title == kNoLessonsTitle; }, kDeadlineMs);
    ASSERT_TRUE(noLessons.has_value()) << "NoLessonsWindow";
    std::vector<ShownWindow> shown = app.windows();
    ASSERT_EQ(shown.size(), 2u) << "PlayerWindow and NoLessonsWindow, MainWindow hidden";
    EXPECT_TRUE(isPlayerTitle(titles(shown)[0]) || isPlayerTitle(titles(shown)[1]));

    // "先感受一下": its handler destroys its own window inside the mouse press.
    app.click(noLessons->id, unitCentre(forms::noLessonsWindow(), "超级链接框2"));
    const bool onlySample = QTest::qWaitFor(
        [&] {
            shown = app.windows();
            return shown.size() == 1 && shown[0].id != player.id && shown[0].id != noLessons->id;
        },
        kDeadlineMs);
    EXPECT_TRUE(onlySample) << "windows on the screen: " << shown.size();
    QTest::qWait(500);
    EXPECT_EQ(app.windows().size(), 1u) << "and it stays so; the program " << (app.running() ? "runs" : "has ended")
                                        << "; it wrote: " << app.errors().toStdString();
}

TEST(BuiltProgram, AClickOnStackedTogglesReachesTheUnitInView) {
    BuiltProgram app;
    swf::FixtureOptions lesson;
    lesson.frames = 500;
    const swf::Bytes movie = swf::makeFixtureMovie(lesson);
    std::filesystem::create_directories(app.folder() / "velnor" / "sz");
    std::ofstream(app.folder() / "velnor" / "sz" / "a.swf", std::ios::binary)
        .write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
    const ShownWindow player = openSubject(app);
    ASSERT_FALSE(player.id.isEmpty());

    const int screenHeight = QGuiApplication::primaryScreen()->size().height();
    struct Toggle {
        const char* upper;  // in view when the window opens
        const char* lower;  // the same rectangle
    } const toggles[] = {{"停止", "播放"}, {"单选框2", "单选框1"}};
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.upper);
        const QRect place = playerBarUnitRect(t.upper, screenHeight);
        ASSERT_EQ(place, playerBarUnitRect(t.lower, screenHeight));
        auto picture = [&] { return BuiltProgram::screen().copy(place); };
        // The pointer rests on the place first, so that every picture shows the same hover.
        app.movePointer(player.id, place.center());
        QTest::qWait(300);
        const QImage upperShown = picture();

        // The first click reaches the upper unit: its handler shows the lower one.
        app.click(player.id, place.center());
        QImage lowerShown;
        EXPECT_TRUE(QTest::qWaitFor([&] { return meanDifference(lowerShown = picture(), upperShown) > 10; }, kDeadlineMs))
            << "the lower unit came into view";
        // The second reaches the unit now in view, whose handler brings the upper one back
        // (a radio then shows its other checked state, so the picture is near, not equal).
        app.click(player.id, place.center());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QImage now = picture();
                return meanDifference(now, lowerShown) > 10 && meanDifference(now, upperShown) < meanDifference(now, lowerShown);
            },
            kDeadlineMs))
            << "the upper unit is in view again";
    }
}

}  // namespace
}  // namespace velnor::testing
