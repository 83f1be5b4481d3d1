// The desktop tests' entry: an X server of their own when none is given, one QApplication,
// then the tests.
#include "tests/desktop/xvfb_display.h"

int main(int argc, char** argv) { return velnor::testing::runTestsOnDisplay(argc, argv); }
