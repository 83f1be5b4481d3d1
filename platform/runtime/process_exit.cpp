/*
 * Keeps one exit routine and an optional terminator in file-level state, and exitProcess uses
 * both.
 */
#include "platform/runtime/process_exit.h"

#include <cstdlib>
#include <utility>

namespace velnor {
namespace {
std::function<void()> exitRoutine;
std::function<void(int)> terminator;
}  // namespace

void atExit(std::function<void()> routine) { exitRoutine = std::move(routine); }

void exitProcess(int code) {
    // The routine is cleared before it runs, so a call from inside it, or any later call, skips
    // it.
    auto routine = std::exchange(exitRoutine, nullptr);
    if (routine) routine();
    if (terminator) terminator(code);
    else std::exit(code);
}

void setProcessTerminator(std::function<void(int)> t) { terminator = std::move(t); }

}  // namespace velnor
