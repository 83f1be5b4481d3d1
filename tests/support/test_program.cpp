/*
 * Builds a whole program for a test, with a backend, runtime, handlers and user, inside a fresh
 * temporary folder that serves as its program folder. The constructor wires the parts and
 * assembles the program. start then starts it and lets the user settle, and finish finishes it.
 * The destructor undoes the process-wide overrides.
 */
#include "tests/support/test_program.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace velnor::testing {

TempFolder::TempFolder() {
    // The pid and this counter name each folder apart, for example velnor-test-4242-0 and then
    // velnor-test-4242-1.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("velnor-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears anything left at that name by an earlier process that had the same pid.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

TestProgram::TestProgram()
    : backend(std::string(VELNOR_ART_FOLDER)), rt(backend.platform(), handlers), program{rt, {}}, user(backend, rt) {
    backend.attach(&rt);
    overrideProgramFolder(folder_.path().string());
    // No update page unless a test serves one: start-up reads nothing from the network.
    ::setenv("VELNOR_UPDATE_PAGE", "", 1);
    // The terminator records the exit code in exitCode_, so a test can read it.
    setProcessTerminator([this](int code) { exitCode_ = code; });
    assembleProgram(handlers, program);
}

// The terminator captures this, so it is cleared before the object goes.
TestProgram::~TestProgram() {
    setProcessTerminator(nullptr);
    atExit(nullptr);
    overrideProgramFolder(std::nullopt);
}

void TestProgram::start() {
    startProgram(program);
    user.settle();
}

void TestProgram::finish() { finishProgram(program); }

}  // namespace velnor::testing
