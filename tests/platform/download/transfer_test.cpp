// The download library against a loopback server: the events and what is left in the
// target folder, without a signature key, with an existing file, and when released.
#include "platform/download/transfer.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <vector>

#include "platform/crypto/signature.h"
#include "tests/platform/net/tiny_http_server.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/silent_name_server.h"
#include "tests/support/test_program.h"

namespace velnor {
namespace {

using testing::CannedResponse;
using testing::kNoLength;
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
    // Serves the response at `path` of `from` with its signature under `keys` and asks for
    // that signature.
    TransferSettings signedSettingsFor(const std::string& path, CannedResponse response, TinyHttpServer* from = nullptr) {
        TinyHttpServer& source = from ? *from : server;
        const ByteSet signature = signDetached(ByteSet(response.body.begin(), response.body.end()), keys.secretKey);
        source.set(path, std::move(response));
        source.set(path + ".sig", {200, std::string(signature.begin(), signature.end())});
        TransferSettings s = settingsFor(path);
        s.sourceUrl = source.url(path);
        s.signatureKey = keys.publicKey;
        return s;
    }
    std::filesystem::path stored() const { return folder.path() / kTransferFileName; }
    // Every name in the target folder, links included.
    std::set<std::string> namesInFolder() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) names.insert(entry.path().filename());
        return names;
    }

    TinyHttpServer server;
    TempFolder folder;
    EventLog log;
    SigningKeyPair keys = makeSigningKeyPair();
};

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
    EXPECT_TRUE(namesInFolder().empty()) << "nothing of the stopped transfer stays";
    EXPECT_FALSE(transferStart(task, settingsFor("/held")));
    transferRelease(task);  // a second release does nothing
}

// The file being written is the transfer's own, never reached through a name planted in the
// folder: a link standing where a fixed temporary name would be changes nothing outside, and
// a file whose signature fails leaves its bytes nowhere.
TEST_F(Transfer, APlantedLinkIsNeverWrittenThroughAndUnverifiedBytesStayNowhere) {
    const std::string program = "#!/bin/sh\nexit 0\n" + std::string(200000, '#');
    for (const bool signatureHolds : {true, false}) {
        for (const auto& name : namesInFolder()) std::filesystem::remove(folder.path() / name);
        TempFolder outside;
        const std::filesystem::path victim = outside.path() / "precious";
        std::ofstream(victim) << "precious";
        std::filesystem::permissions(victim, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        std::filesystem::create_symlink(victim, stored().string() + ".part");
        log.events.clear();

        TransferSettings s = signedSettingsFor("/velnor.exe", {200, program});
        if (!signatureHolds) s.signatureKey = makeSigningKeyPair().publicKey;
        TransferTask task;
        ASSERT_TRUE(transferStart(task, s));
        ASSERT_TRUE(log.waitForEnd());
        transferRelease(task);

        EXPECT_EQ(log.events.back().first, signatureHolds ? kTransferFinished : kTransferFailed);
        EXPECT_TRUE(readAll(victim) == "precious") << signatureHolds;
        EXPECT_EQ(std::filesystem::status(victim).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << signatureHolds;
        std::set<std::string> expected{"velnor.exe.part"};
        if (signatureHolds) expected.insert("velnor.exe");
        EXPECT_EQ(namesInFolder(), expected) << signatureHolds << ": no other file holds the bytes";
        if (signatureHolds) {
            EXPECT_FALSE(std::filesystem::is_symlink(stored()));
            EXPECT_TRUE(readAll(stored()) == program);
        }
    }
}

// Two transfers into one folder (two copies of the program, say) each keep their own file:
// neither truncates the other's download.
TEST_F(Transfer, TwoTransfersIntoOneFolderDoNotTouchEachOthersFile) {
    const std::string first(300000, 'a'), second(200000, 'b');
    CannedResponse held{200, first};
    held.pauseAt = 100000;
    EventLog secondLog;
    TransferTask firstTask, secondTask;
    ASSERT_TRUE(transferStart(firstTask, signedSettingsFor("/first", held)));
    ASSERT_TRUE(log.waitForStart());
    TinyHttpServer otherServer;  // the first server is busy with the held download
    TransferSettings other = signedSettingsFor("/second", {200, second}, &otherServer);
    other.eventCallback = secondLog.callback();
    ASSERT_TRUE(transferStart(secondTask, other));
    ASSERT_TRUE(secondLog.waitForEnd());
    EXPECT_EQ(secondLog.events.back().first, kTransferFinished);
    EXPECT_TRUE(readAll(stored()) == second);

    server.resume();
    ASSERT_TRUE(log.waitForEnd());
    EXPECT_EQ(log.events.back().first, kTransferFinished) << "the first download was left whole";
    EXPECT_TRUE(readAll(stored()) == first);
    transferRelease(firstTask);
    transferRelease(secondTask);
}

// A file larger than the limit fails the transfer, whether the server announces its size or
// not, and nothing of it stays; a file exactly at the limit is taken.
TEST_F(Transfer, AFileAboveTheSizeLimitFailsAndLeavesNothing) {
    struct Row {
        const char* what;
        std::size_t bodyBytes;
        std::optional<std::size_t> announced;
        std::int32_t end;
    } rows[] = {
        {"announced above the limit", 5000, std::nullopt, kTransferFailed},
        {"not announced, arrives above the limit", 5000, kNoLength, kTransferFailed},
        {"announced within the limit, more sent", 1000, 900, kTransferFinished},  // what is announced is read
        {"exactly at the limit", 1000, std::nullopt, kTransferFinished},
    };
    for (const Row& row : rows) {
        for (const auto& name : namesInFolder()) std::filesystem::remove(folder.path() / name);
        log.events.clear();
        CannedResponse response{200, std::string(row.bodyBytes, 'x')};
        response.announcedLength = row.announced;
        server.set("/big", response);
        TransferSettings s = settingsFor("/big");
        s.maxBytes = 1000;
        TransferTask task;
        ASSERT_TRUE(transferStart(task, s));
        ASSERT_TRUE(log.waitForEnd()) << row.what;
        EXPECT_EQ(log.events.back().first, row.end) << row.what;
        EXPECT_LE(transferProgress(task), 1000) << row.what;
        EXPECT_EQ(namesInFolder().size(), row.end == kTransferFinished ? 1u : 0u) << row.what;
        transferRelease(task);
    }
}

// A file the disk cannot take whole fails the transfer and leaves nothing, whether the
// write is refused while bytes still arrive or only as the last of them are written.
TEST_F(Transfer, AFileTheDiskCannotHoldFailsAndLeavesNothing) {
    struct Row {
        const char* what;
        std::size_t bodyBytes;
    } rows[] = {
        {"refused while bytes arrive", std::size_t{3} << 20},
        {"refused as the last bytes are written", 150000},
    };
    for (const Row& row : rows) {
        log.events.clear();
        server.set("/big", {200, std::string(row.bodyBytes, 'x')});
        testing::FileSizeLimit fullDisk;
        TransferTask task;
        const bool started = fullDisk.set(100000) && transferStart(task, settingsFor("/big"));
        const bool ended = started && log.waitForEnd();
        fullDisk.reset();
        ASSERT_TRUE(ended) << row.what;
        EXPECT_EQ(log.events.back().first, kTransferFailed) << row.what;
        EXPECT_TRUE(namesInFolder().empty()) << row.what;
        transferRelease(task);
    }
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
