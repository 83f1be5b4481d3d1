#pragma once
// Runs GoogleTest programs that need an X server: their own Xvfb when DISPLAY is not set,
// one QApplication, then the tests.

namespace velnor::testing {

// Starts Xvfb (1366 x 768) when no display is given, calls `beforeApplication` (when given)
// before the QApplication is made, runs every test and stops the server again. Returns
// RUN_ALL_TESTS()'s result, or 1 when no X server could be started.
int runTestsOnDisplay(int argc, char** argv, void (*beforeApplication)() = nullptr);

}  // namespace velnor::testing
