// The download library against a loopback server: the events and what is left in the
// target folder, without a signature key, with an existing file, and when released.
#include "platform/download/transfer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "tests/platform/net/tiny_http_server.h"
#include "tests/support/silent_name_server.h"
#include "tests/support/test_program.h"

namespace velnor {
namespace {

using testing::CannedResponse;
using testing::TempFolder;
using testing::TinyHttpServer;

// Records the events the worker thread reports and waits for the one that ends a transfer.
struct EventLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<std::int32_t, std::int32_t>> events;  // code, third argument

    TransferEventCallback callback() {
        return [this](std::int32_t code, std::int32_t, std::int32_t a3, std::int32_t, std::int32_t) {
            std::lock_guard lock(mutex);
            events.emplace_back(code, a3);
            changed.notify_all();
            return 0;
        };
    }
    bool waitForEnd() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [&] {
            return !events.empty() && (events.back().first == kTransferFinished || events.back().first == kTransferFailed);
        });
    }
    bool waitForStart() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [&] { return !events.empty(); });
    }
};

class Transfer : public ::testing::Test {
protected:
    TransferSettings settingsFor(const std::string& path) {
        TransferSettings s;
        s.sourceUrl = server.url(path);
        s.targetFolder = folder.path().string() + "\\";
        s.eventCallback = log.callback();
        return s;
    }
    std::filesystem::path stored() const { return folder.path() / kTransferFileName; }

    TinyHttpServer server;
    TempFolder folder;
    EventLog log;
};

TEST_F(Transfer, WithoutAKeyTheFileIsStoredUnderItsFixedNameButNotMadeRunnable) {
    server.set("/any/name.zip", {200, std::string(300000, 'z')});
    TransferTask task;
    ASSERT_TRUE(transferStart(task, settingsFor("/any/name.zip")));
    ASSERT_TRUE(log.waitForEnd());
    EXPECT_EQ(log.events, (std::vector<std::pair<std::int32_t, std::int32_t>>{{kTransferStarted, 300000}, {kTransferFinished, 0}}));
    EXPECT_EQ(transferProgress(task), 300000);
    EXPECT_EQ(std::filesystem::file_size(stored()), 300000u);
    struct stat info {};
    ASSERT_EQ(::stat(stored().c_str(), &info), 0);
    EXPECT_FALSE(info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH));
    EXPECT_FALSE(transferStart(task, settingsFor("/any/name.zip"))) << "one transfer per task";
    transferRelease(task);
}

TEST_F(Transfer, AnExistingFileFailsTheTransferOnlyWithoutOverwrite) {
    server.set("/f", {200, "new"});
    for (int overwrite : {0, 1}) {
        std::ofstream(stored()) << "old";
        log.events.clear();
        TransferTask task;
        TransferSettings s = settingsFor("/f");
        s.overwrite = overwrite;
        ASSERT_TRUE(transferStart(task, s));
        ASSERT_TRUE(log.waitForEnd());
        EXPECT_EQ(log.events.back().first, overwrite ? kTransferFinished : kTransferFailed);
        std::ifstream in(stored());
        std::string content;
        in >> content;
        EXPECT_EQ(content, overwrite ? "new" : "old");
        transferRelease(task);
    }
}

TEST_F(Transfer, ReleaseStopsARunningTransferSilentlyAndRefusesLaterStarts) {
    CannedResponse held{200, std::string(100000, 'h')};
    held.pauseAt = 500;
    server.set("/held", held);
    TransferTask task;
    ASSERT_TRUE(transferStart(task, settingsFor("/held")));
    ASSERT_TRUE(log.waitForStart());
    transferRelease(task);  // returns once the worker has ended
    EXPECT_EQ(log.events.size(), 1u) << "no event after the release";
    EXPECT_FALSE(std::filesystem::exists(stored()));
    EXPECT_FALSE(std::filesystem::exists(stored().string() + ".part"));
    EXPECT_FALSE(transferStart(task, settingsFor("/held")));
    transferRelease(task);  // a second release does nothing
}

// Behind a name server that never answers (a lookup stalls for 30 s), a transfer fails
// within its connect limit, and the release at program end stops one at once.
TEST(TransferLookup, AStalledNameLookupEndsWithinTheLimitsAndAtRelease) {
    using Clock = std::chrono::steady_clock;
    const auto outcome = testing::behindSilentNameServer([](int queries) {
        ::unsetenv("http_proxy");
        ::unsetenv("all_proxy");
        ::unsetenv("ALL_PROXY");
        TempFolder folder;
        auto msSince = [](Clock::time_point start) {
            return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        };
        auto stalledTransfer = [&](EventLog& log) {
            TransferSettings s;
            s.sourceUrl = std::string("http://") + testing::kSilentlyResolvedHost + "/velnor.exe";
            s.targetFolder = folder.path().string() + "\\";
            s.connectTimeoutMs = 3000;
            s.eventCallback = log.callback();
            return s;
        };
        EventLog failing;
        TransferTask failingTask;
        auto start = Clock::now();
        transferStart(failingTask, stalledTransfer(failing));
        const bool ended = failing.waitForEnd();
        const long long failedMs = msSince(start);
        transferRelease(failingTask);
        const bool failed = ended && failing.events.back().first == kTransferFailed;

        EventLog released;
        TransferTask releasedTask;
        transferStart(releasedTask, stalledTransfer(released));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        start = Clock::now();
        transferRelease(releasedTask);
        const long long releaseMs = msSince(start);
        return std::to_string(failed) + " " + std::to_string(failedMs) + " " + std::to_string(releaseMs) + " " +
               std::to_string(testing::silentServerWasAsked(queries));
    });
    if (!outcome) GTEST_SKIP() << "needs root for a private name server";
    int failed = 0, asked = 0;
    long long failedMs = 0, releaseMs = 0;
    ASSERT_EQ(std::sscanf(outcome->c_str(), "%d %lld %lld %d", &failed, &failedMs, &releaseMs, &asked), 4);
    EXPECT_EQ(asked, 1) << "the lookups went to the silent server";
    EXPECT_EQ(failed, 1);
    EXPECT_LT(failedMs, 12000) << "failed well within the 30 s the lookup stalls";
    EXPECT_LT(releaseMs, 5000) << "the release does not wait for the lookup";
}

}  // namespace
}  // namespace velnor
