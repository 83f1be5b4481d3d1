// The desktop engine tests' entry: Chromium's environment is set before the QApplication,
// then the tests run under their own Xvfb as the other desktop tests do.
#include "platform/movie/ruffle/engine_movie.h"
#include "tests/desktop/xvfb_display.h"

int main(int argc, char** argv) {
    return velnor::testing::runTestsOnDisplay(argc, argv, velnor::prepareEngineEnvironment);
}
