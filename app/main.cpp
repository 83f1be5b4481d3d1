// The program's executable: picks the backend once and runs the program on it. It runs on
// the desktop backend when that is built; without a display it says so and ends.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program_entry.h"
#include "platform/files/native_path.h"
#include "platform/files/program_folder.h"

#ifdef VELNOR_WITH_DESKTOP
#include <QApplication>

#include "platform/desktop/desktop_backend.h"
#include "platform/movie/ruffle/engine_movie.h"
#else
#include "platform/headless/headless_backend.h"
#endif

namespace {

template <typename Backend>
void runProgram(Backend& backend) {
    velnor::HandlerRegistry handlers;
    velnor::Runtime runtime(backend.platform(), handlers);
    backend.attach(&runtime);
    velnor::Program program{runtime, {}};
    velnor::assembleProgram(handlers, program);
    velnor::startProgram(program);
    velnor::finishProgram(program);  // ends the process
}

#ifdef VELNOR_WITH_DESKTOP
bool hasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const std::string art = velnor::nativePath(velnor::programFolder()) + "/art";
#ifdef VELNOR_WITH_DESKTOP
    if (!hasDisplay()) {
        std::fprintf(stderr, "velnor: no display to open the program on (DISPLAY is not set); start it on a desktop or under xvfb-run\n");
        return 2;
    }
    velnor::prepareEngineEnvironment();  // before the application: the engine reads it at start
    QApplication application(argc, argv);
    velnor::DesktopBackend backend(art);
    backend.setMovieMaker([](QWidget* parent) { return velnor::createEngineMovie(parent); });
    runProgram(backend);
#else
    (void)argc;
    (void)argv;
    std::fprintf(stderr, "velnor: built without the desktop backend; running headless\n");
    velnor::HeadlessBackend backend(art);
    runProgram(backend);
#endif
    return 0;
}
