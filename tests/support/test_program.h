#pragma once
// The whole program on the headless backend, with a program folder of its own, for tests
// that act like a user.
#include <filesystem>
#include <optional>
#include <string>

#include "app/program_entry.h"
#include "platform/files/program_folder.h"
#include "platform/headless/scenario.h"
#include "platform/runtime/process_exit.h"

namespace velnor::testing {

// A fresh, empty folder under the system's temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class TestProgram {
public:
    TestProgram();
    ~TestProgram();

    // Program-wide state, the end routine and MainWindow, as the program starts.
    void start();
    // The message loop (which returns at once on the headless backend unless MainWindow
    // has been destroyed) and the exit; exitCode() tells whether the process would have ended.
    void finish();

    std::optional<int> exitCode() const { return exitCode_; }
    const std::filesystem::path& folder() const { return folder_.path(); }

    TempFolder folder_;
    HeadlessBackend backend;
    HandlerRegistry handlers;
    Runtime rt;
    Program program;
    Scenario user;

private:
    std::optional<int> exitCode_;
};

}  // namespace velnor::testing
