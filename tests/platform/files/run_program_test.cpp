#include "platform/files/run_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/platform/files/temp_folder.h"

namespace velnor {
namespace {

using testing::TempFolder;
using testing::readBytes;
using testing::utf8;
using testing::writeBytes;

// Waits for something the started program does; a generous limit only keeps a broken
// build from hanging, it asserts nothing about speed.
template <typename Condition>
bool eventually(Condition condition) {
    for (int i = 0; i < 3000; ++i) {
        if (condition()) return true;
        usleep(10 * 1000);  // (<chrono> cannot be compiled with GBK literals)
    }
    return condition();
}

// True when no child of this process is left, running or as a zombie. WNOWAIT leaves
// children as they are, so this check does not reap anything itself.
bool noChildrenLeft() {
    siginfo_t info{};
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

TEST(RunProgram, RefusesWhatCannotBeStarted) {
    TempFolder folder;
    writeBytes(folder.native("not-executable"), "#!/bin/sh\n");
    std::filesystem::create_directory(folder.native("folder"));
    EXPECT_FALSE(runProgram(folder.gbk() + "\\missing.exe"));
    EXPECT_FALSE(runProgram(folder.gbk() + "\\folder"));
    EXPECT_FALSE(runProgram(""));
    if (geteuid() != 0) {
        EXPECT_FALSE(runProgram(folder.gbk() + "\\not-executable"));
    }
    EXPECT_TRUE(noChildrenLeft());
}

TEST(RunProgram, ArgumentsArriveUnchangedWithoutAShell) {
    TempFolder folder;
    const std::string record = folder.native("argv");
    const std::vector<Text> args = {
        record,
        "with space",
        "$(touch " + folder.native("shell-ran") + ")",
        "a;b|c&d>e",
        "'single' \"double\"",
        "*",
        "",
        "back\\slash",
        "宝贝",  // GBK here; the program gets it in UTF-8
    };
    ASSERT_TRUE(runProgram(VELNOR_ARGV_RECORDER, args));
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(record); }));

    std::string expected;
    for (std::size_t i = 1; i + 1 < args.size(); ++i) expected += args[i] + '\0';
    expected += utf8(u8"宝贝") + '\0';
    EXPECT_EQ(readBytes(record), expected);
    EXPECT_FALSE(std::filesystem::exists(folder.native("shell-ran")));
}

TEST(RunProgram, DoesNotWaitAndLeavesNoZombie) {
    TempFolder folder;
    const std::string stop = folder.native("stop");
    struct sigaction before {};
    sigaction(SIGCHLD, nullptr, &before);
    // This child runs until the test lets it go: a runProgram that waited would never return.
    ASSERT_TRUE(runProgram("/bin/sh", {"-c", "while [ ! -e '" + stop + "' ]; do sleep 0.01; done"}));
    ASSERT_TRUE(runProgram("/bin/true", {"an argument", "$HOME"}));
    EXPECT_FALSE(noChildrenLeft());
    writeBytes(stop, "");
    EXPECT_TRUE(eventually(noChildrenLeft));
    struct sigaction after {};
    sigaction(SIGCHLD, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace velnor
