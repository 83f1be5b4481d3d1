#pragma once
// The end-of-program routine and the process exit.
#include <functional>

namespace velnor {

// Registers the routine that exitProcess runs once before the process ends.
void atExit(std::function<void()> routine);
// Runs the registered routine (once, however often it is called), then ends the process
// with `code` through the terminator (std::exit unless a test replaced it).
void exitProcess(int code);
// Tests replace the terminator so that the process goes on; nullptr restores std::exit.
void setProcessTerminator(std::function<void(int)> terminator);

}  // namespace velnor
