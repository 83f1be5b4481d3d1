// The update download from a loopback server: progress, the verified hand-over to the
// update program, failed downloads, and events that arrive after UpdateWindow was closed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <tuple>

#include "online/update_window.h"
#include "platform/text/byte_text.h"
#include "tests/online/update_rig.h"

namespace velnor::testing {
namespace {

using namespace forms::update_units;
using namespace std::chrono_literals;

constexpr std::size_t kTotal = 2000000;

// The recording script, padded to the announced size with a comment after its exit.
std::string updateProgramOf(const UpdateRig& rig, std::size_t size = kTotal) {
    std::string program = rig.recordingProgram() + "exit 0\n#";
    program.resize(size, 'x');
    return program;
}

// How many names a folder holds, whatever they are.
long filesIn(const std::filesystem::path& folder) {
    return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
}

bool endsWith(const Text& text, const Text& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Opens UpdateWindow for a served update and presses its button.
void pressDownload(UpdateRig& rig) {
    rig.p.start();
    ASSERT_TRUE(rig.p.user.isOpen(kUpdate));
    ASSERT_TRUE(rig.p.user.click(kUpdate, kDownloadButton));
    EXPECT_TRUE(rig.p.user.readBool(kUpdate, kDownloadButton, Role::Disabled)) << "disabled at once";
    EXPECT_FALSE(rig.p.user.click(kUpdate, kDownloadButton)) << "no second download from the window";
}

// A signed update whose server waits after `pauseAt` bytes until resumed; the download
// has been started and has reported its start.
void startPausedDownload(UpdateRig& rig, std::size_t pauseAt) {
    CannedResponse slow;
    slow.pauseAt = pauseAt;
    rig.serveSignedUpdate(updateProgramOf(rig), slow);
    pressDownload(rig);
    ASSERT_TRUE(rig.waitFor([&] { return rig.progressText() == "开始下载！"; }));
}

bool handedOver(UpdateRig& rig) {
    return rig.waitFor([&] { return !rig.p.user.isOpen(kMain) && std::filesystem::exists(rig.startedMarker()); });
}

TEST(UpdateDownload, ShowsProgressThenStartsTheVerifiedProgramAndEnds) {
    UpdateRig rig;
    startPausedDownload(rig, 748000);
    const TransferSettings& s = *rig.p.program.state.downloadSettings;
    EXPECT_EQ(std::tuple(s.transferFlags, s.retryCount, s.connectTimeoutMs, s.sendTimeoutMs, s.receiveTimeoutMs,
                         s.progressIntervalMs, s.blockSize, s.minimumBlockSize, s.overwrite),
              std::tuple(4096, 5, 5000, 5000, 10000, 1000, 10240, 1024, 1))
        << "the fields the button writes, the others at their defaults";
    EXPECT_EQ(s.sourceUrl, rig.p.program.state.updateDownloadUrl);
    EXPECT_EQ(s.targetFolder, programFolder() + "\\fne\\");
    EXPECT_EQ(s.userName, "anonymous");
    EXPECT_EQ(rig.p.program.state.downloadTotalBytes, 2000000.0);
    ASSERT_TRUE(rig.waitFor([&] { return transferProgress(*rig.p.program.state.downloadTask) == 748000; }));
    rig.p.user.advance(10ms);
    EXPECT_EQ(rig.barPosition(), 37);
    EXPECT_EQ(rig.progressText(), "正在下载更新文件：37%");

    rig.server.resume();
    ASSERT_TRUE(handedOver(rig));
    EXPECT_FALSE(rig.p.user.isOpen(kUpdate));
    struct stat info {};
    ASSERT_EQ(::stat(rig.storedProgram().c_str(), &info), 0);
    EXPECT_EQ(info.st_size, static_cast<off_t>(kTotal));
    EXPECT_TRUE(info.st_mode & S_IXUSR) << "a verified program may run";
    rig.p.finish();
    EXPECT_EQ(rig.p.exitCode(), 0);
}

TEST(UpdateDownload, AFailedDownloadShowsThePercentageReachedAndStartsNothing) {
    struct Row {
        const char* what;
        void (*serve)(UpdateRig&, const std::string& program);
        Text shown;
    } rows[] = {
        {"connection dropped half-way",
         [](UpdateRig& r, const std::string& program) {
             CannedResponse dropped;
             dropped.pauseAt = kTotal / 2;
             dropped.atPause = AtPause::Drop;
             r.serveSignedUpdate(program, dropped);
         },
         "正在下载更新文件：50%\r\n\r\n异常结束！"},
        {"the program is missing (404)",
         [](UpdateRig& r, const std::string&) { r.servePage(pageNaming("40012", r.server.url("/nothing.exe"))); },
         "正在下载更新文件：0%\r\n\r\n异常结束！"},
        {"wrong signature",
         [](UpdateRig& r, const std::string& program) {
             r.serveSignedUpdate(program);
             const ByteSet other = signDetached(toByteSet("another file"), r.keys.secretKey);
             r.server.set(kProgramPath + ".sig", {200, std::string(other.begin(), other.end())});
         },
         "正在下载更新文件：100%\r\n\r\n异常结束！"},
        {"signed with a key the program does not trust",
         [](UpdateRig& r, const std::string& program) {
             r.serveSignedUpdate(program);
             const ByteSet foreign = signDetached(ByteSet(program.begin(), program.end()), makeSigningKeyPair().secretKey);
             r.server.set(kProgramPath + ".sig", {200, std::string(foreign.begin(), foreign.end())});
         },
         "正在下载更新文件：100%\r\n\r\n异常结束！"},
        {"missing signature",
         [](UpdateRig& r, const std::string& program) {
             r.serveSignedUpdate(program);
             r.server.set(kProgramPath + ".sig", {404, "no such file"});
         },
         "正在下载更新文件：100%\r\n\r\n异常结束！"},
        {"verified but not a program that can start",
         [](UpdateRig& r, const std::string&) { r.serveSignedUpdate(std::string(kTotal, '\x7f')); },
         "正在下载更新文件：100%\r\n\r\n异常结束！"},
    };
    for (const Row& row : rows) {
        UpdateRig rig;
        row.serve(rig, updateProgramOf(rig));
        pressDownload(rig);
        ASSERT_TRUE(rig.waitFor([&] { return endsWith(rig.progressText(), "异常结束！"); })) << row.what;
        EXPECT_EQ(rig.progressText(), row.shown) << row.what;
        EXPECT_TRUE(rig.p.user.isOpen(kMain)) << row.what << ": the program goes on";
        EXPECT_TRUE(rig.p.user.isOpen(kUpdate)) << row.what;
        EXPECT_TRUE(rig.p.user.readBool(kUpdate, kDownloadButton, Role::Disabled)) << row.what;
        EXPECT_FALSE(std::filesystem::exists(rig.startedMarker())) << row.what;
        const bool verified = std::string(row.what).starts_with("verified");
        EXPECT_EQ(std::filesystem::exists(rig.storedProgram()), verified) << row.what;
        EXPECT_EQ(filesIn(rig.p.folder() / "fne"), verified ? 1 : 0) << row.what << ": no other file stays";
        EXPECT_FALSE(rig.p.exitCode().has_value()) << row.what;
    }
}

// The proxy that the environment names carries the page and the download alike; the site's
// name is one only the proxy knows.
TEST(UpdateDownload, BehindAProxyThePageAndTheDownloadBothGoThroughIt) {
    UpdateRig rig;
    const std::string origin = "http://updates.behind-a-proxy.example";
    rig.serveSignedUpdate(updateProgramOf(rig, 5000), {}, origin);
    forms::overrideUpdatePageAddress(origin + kPagePath);
    const std::string proxy = rig.server.url("");
    for (const char* name : {"no_proxy", "NO_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(name);
    ::setenv("http_proxy", proxy.c_str(), 1);
    pressDownload(rig);
    const bool done = handedOver(rig);
    ::unsetenv("http_proxy");
    EXPECT_TRUE(done) << rig.progressText();
    rig.p.finish();
}

// Between the download's end and the start of the update program its stored name may change
// hands: a second copy of the program deletes it when its own UpdateWindow opens, or anyone
// who can write the folder puts another program there. What starts is the file verified.
TEST(UpdateDownload, TheProgramStartedIsTheFileVerifiedWhateverBecameOfItsName) {
    struct Row {
        const char* what;
        void (*change)(UpdateRig&);
    } rows[] = {
        {"replaced by another program",
         [](UpdateRig& r) {
             const std::filesystem::path other = r.p.folder() / "other.exe";
             writeFile(other, "#!/bin/sh\necho swapped > '" + (r.p.folder() / "swapped-program-started").string() + "'\n");
             std::filesystem::permissions(other, std::filesystem::perms::owner_all);
             std::filesystem::rename(other, r.storedProgram());
         }},
        {"deleted by a second copy opening its window", [](UpdateRig& r) { std::filesystem::remove(r.storedProgram()); }},
    };
    for (const Row& row : rows) {
        UpdateRig rig;
        rig.serveSignedUpdate(updateProgramOf(rig, 5000));
        pressDownload(rig);
        // The download's events wait in the queue until the rig delivers them: wait for the
        // verified file under its name, change the name, then let the program go on.
        struct stat info {};
        for (int i = 0; i < 6000 && !(::stat(rig.storedProgram().c_str(), &info) == 0 && (info.st_mode & S_IXUSR)); ++i)
            std::this_thread::sleep_for(5ms);
        ASSERT_TRUE(info.st_mode & S_IXUSR) << row.what;
        row.change(rig);
        EXPECT_TRUE(handedOver(rig)) << row.what << ": " << rig.progressText();
        EXPECT_FALSE(std::filesystem::exists(rig.p.folder() / "swapped-program-started")) << row.what;
        rig.p.finish();
    }
}

// A server that names a file far larger than any update program (the page is plain HTTP:
// anyone on the way can) gets not a byte of it taken.
TEST(UpdateDownload, AFileAnnouncedAboveTheLimitFailsBeforeAnythingIsTaken) {
    UpdateRig rig;
    CannedResponse huge;
    huge.announcedLength = (std::size_t{256} << 20) + 1;
    huge.pauseAt = 100000;  // then holds the connection
    rig.serveSignedUpdate(updateProgramOf(rig, 200000), huge);
    pressDownload(rig);
    ASSERT_TRUE(rig.waitFor([&] { return endsWith(rig.progressText(), "异常结束！"); }));
    EXPECT_EQ(transferProgress(*rig.p.program.state.downloadTask), 0);
    EXPECT_FALSE(std::filesystem::exists(rig.storedProgram()));
    EXPECT_EQ(filesIn(rig.p.folder() / "fne"), 0) << "nothing stays";
    rig.server.resume();
}

// A key setting that is not a public key fails closed: no download is kept or started.
TEST(UpdateDownload, AKeySettingThatIsNoPublicKeyFailsEveryDownload) {
    for (const char* key : {"\n", "\r\n", "not a key", "abcd",
                            "eb7478724f9a6e2c575c3bb5f0c755055270e0de78fbb3a36371c440447fadb400"}) {
        UpdateRig rig;
        ::setenv("VELNOR_UPDATE_KEY", key, 1);
        rig.serveSignedUpdate(updateProgramOf(rig));
        pressDownload(rig);
        ASSERT_TRUE(rig.waitFor([&] { return endsWith(rig.progressText(), "异常结束！"); })) << key;
        EXPECT_FALSE(std::filesystem::exists(rig.storedProgram())) << key;
        EXPECT_FALSE(std::filesystem::exists(rig.startedMarker())) << key;
        EXPECT_TRUE(rig.p.user.isOpen(kMain)) << key;
    }
}

TEST(UpdateDownload, ClosingTheWindowLetsTheDownloadFinishAndHandOver) {
    UpdateRig rig;
    startPausedDownload(rig, 1000);
    rig.p.user.close(kUpdate);
    ASSERT_FALSE(rig.p.user.isOpen(kUpdate));

    rig.server.resume();
    ASSERT_TRUE(handedOver(rig));
    rig.p.finish();
    EXPECT_EQ(rig.p.exitCode(), 0);
}

TEST(UpdateDownload, EndingTheProgramStopsARunningDownload) {
    UpdateRig rig;
    startPausedDownload(rig, 1000);
    rig.p.rt.destroyWindow(kMain);
    rig.p.finish();  // releases the task: the transfer stops and its thread is joined
    EXPECT_EQ(rig.p.exitCode(), 0);
    EXPECT_EQ(filesIn(rig.p.folder() / "fne"), 0) << "nothing of the download stays";
    EXPECT_FALSE(std::filesystem::exists(rig.startedMarker()));
}

TEST(UpdateDownload, EventsWithoutATotalOrAfterTheWindowClosedDoNoHarm) {
    UpdateRig rig;
    rig.servePage(pageNaming("40012"));
    rig.p.start();
    ASSERT_TRUE(rig.p.user.isOpen(kUpdate));
    Program& program = rig.p.program;

    EXPECT_EQ(onDownloadEvent(program, 5, 1, 2, 3, 4), 0);
    EXPECT_EQ(rig.progressText(), "") << "an unknown event changes nothing";
    onDownloadEvent(program, kTransferStarted, 0, 0, 0, 0);  // a server that gave no size
    rig.p.user.advance(10ms);
    EXPECT_EQ(rig.progressText(), "正在下载更新文件：0%");
    EXPECT_EQ(rig.barPosition(), 0);

    rig.p.user.close(kUpdate);
    for (std::int32_t code : {kTransferStarted, kTransferFailed, kTransferFinished})
        EXPECT_EQ(onDownloadEvent(program, code, 0, 100, 0, 0), 0);
    rig.p.user.advance(50ms);
    EXPECT_FALSE(rig.p.user.isOpen(kUpdate));
    EXPECT_TRUE(rig.p.user.isOpen(kMain)) << "nothing was downloaded, so nothing was started";
}

}  // namespace
}  // namespace velnor::testing
