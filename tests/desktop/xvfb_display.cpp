/*
 * Runs the GoogleTest suite inside one QApplication, starting a private Xvfb first when DISPLAY is
 * unset or empty. The forked child runs Xvfb with -displayfd pointing at a pipe; Xvfb writes its
 * display number there, and the parent puts that number into DISPLAY. A run that only lists tests
 * makes neither a server nor an application. After the tests, the server is sent SIGTERM and
 * reaped.
 */
#include "tests/desktop/xvfb_display.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <gtest/gtest.h>

namespace velnor::testing {
namespace {

pid_t startXvfb() {
    int report[2];
    if (pipe(report) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server ends with the tests, however they end
        std::string fd = std::to_string(report[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1366x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        std::perror("Xvfb");
        _exit(127);
    }
    close(report[1]);
    std::string number;
    char c;
    while (read(report[0], &c, 1) == 1 && c != '\n') number += c;
    close(report[0]);
    if (number.empty()) {
        std::fprintf(stderr, "desktop tests: Xvfb did not start (is it installed? scripts/setup.sh)\n");
        return -1;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return pid;
}

bool listingOnly(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
    return false;
}

}  // namespace

int runTestsOnDisplay(int argc, char** argv, void (*beforeApplication)()) {
    ::testing::InitGoogleTest(&argc, argv);
    if (listingOnly(argc, argv)) return RUN_ALL_TESTS();
    pid_t xvfb = 0;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        xvfb = startXvfb();
        if (xvfb < 0) return 1;
    }
    if (beforeApplication) beforeApplication();
    int result;
    {
        // The braces destroy the QApplication before the server is killed, so Qt never loses its
        // display while it is still open.
        QApplication application(argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    return result;
}

}  // namespace velnor::testing
