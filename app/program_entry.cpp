/*
 * Builds and runs the program in a fixed order. assembleProgram gives the runtime every window
 * description and has each subsystem register its handlers. startProgram then sets up the
 * program-wide state, registers its release as the end routine and loads MainWindow, whose
 * description and handlers must already be in place. finishProgram runs the message loop and ends
 * the process.
 */
#include "app/program_entry.h"

#include "app/main_window.h"
#include "app/subject_navigation.h"
#include "forms/window_descriptions.h"
#include "online/register_online.h"
#include "parental/register_parental_handlers.h"
#include "player/register_player_handlers.h"
#include "platform/runtime/process_exit.h"

namespace velnor {

void assembleProgram(HandlerRegistry& handlers, Program& program) {
    for (const WindowDesc* desc : forms::allWindows()) program.rt.addDescription(*desc);
    registerMainWindowHandlers(handlers, program);
    registerSubjectNavigation(handlers, program);
    player::registerPlayerHandlers(handlers, program);
    registerParentalHandlers(handlers, program);
    registerOnlineHandlers(handlers, program);
}

void startProgram(Program& program) {
    initGlobals(program.state);
    // Registered before MainWindow is loaded, so the state is released on exit however the run
    // ends after this point.
    atExit([&program] { releaseGlobals(program.state); });
    program.rt.loadStartWindow(forms::kMainWindow);
}

void finishProgram(Program& program) {
    program.rt.runMessageLoop();
    exitProcess(0);
}

// Runs the same three steps as the executable's main, on a runtime built from the given platform.
void programEntry(Platform platform) {
    HandlerRegistry handlers;
    Runtime runtime(platform, handlers);
    Program program{runtime, {}};
    assembleProgram(handlers, program);
    startProgram(program);
    finishProgram(program);
}

}  // namespace velnor
