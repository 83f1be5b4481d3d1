// The built executable ends as a user ends it: 退出, then OK in the question box, and the
// process is gone with exit code 0.
#include <gtest/gtest.h>

#include "forms/window_descriptions.h"
#include "tests/built_program/built_program.h"
#include "tests/built_program/unit_places.h"

namespace velnor::testing {
namespace {

constexpr int kDeadlineMs = 60000;  // a start on a busy machine; no assertion is about speed

TEST(BuiltProgram, ExitThenOkEndsTheProcessWithCodeZero) {
    BuiltProgram app;
    app.start();
    const auto main = app.waitForWindow([](const ShownWindow& w) { return w.title == kProgramTitle; }, kDeadlineMs);
    ASSERT_TRUE(main.has_value()) << "MainWindow on the screen; stderr: " << app.errors().toStdString();

    app.click(main->id, unitCentre(forms::mainWindow(), "退出"));
    const auto box = app.waitForWindow([&](const ShownWindow& w) { return w.id != main->id; }, kDeadlineMs);
    ASSERT_TRUE(box.has_value()) << "the question box";
    // Cancel is the box's default button: Tab moves to OK, the space bar presses it.
    app.pressKeys(box->id, {"Tab", "space"});

    ASSERT_TRUE(app.waitForExit(kDeadlineMs)) << "the process ended";
    EXPECT_TRUE(app.endedNormally());
    EXPECT_EQ(app.exitCode(), 0) << app.errors().toStdString();
}

}  // namespace
}  // namespace velnor::testing
