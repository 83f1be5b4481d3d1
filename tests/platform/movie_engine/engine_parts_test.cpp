// The parts of the movie control that work without the engine: reading the host
// movie's reports, the estimate for ActionScript 3 lessons, the host header rewrite,
// and the loopback file server's rules.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <QTemporaryDir>

#include <cstdlib>
#include <limits>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/program_folder.h"
#include "platform/movie/ruffle/host_movie.h"
#include "platform/movie/ruffle/lesson_bytes.h"
#include "platform/movie/ruffle/lesson_folder_path.h"
#include "platform/movie/ruffle/lesson_trace_log.h"
#include "platform/movie/ruffle/lesson_loader.h"
#include "tests/platform/movie_engine/half_sent_requests.h"
#include "tests/platform/movie_engine/loopback_exchange.h"
#include "tests/platform/net/tiny_http_server.h"
#include "platform/movie/ruffle/loopback_file_server.h"
#include "platform/movie/ruffle/playback_readings.h"
#include "platform/movie/ruffle/processor_watch.h"
#include "platform/movie/ruffle/swf_stage_bytes.h"
#include "platform/movie/swf_header.h"
#include "platform/net/http_get.h"
#include "tools/swfgen/lesson_fixture.h"

namespace velnor::engine {
namespace {

using namespace std::chrono_literals;
using testing::Answer;
using testing::ask;
using testing::waitFor;

TEST(HostReportReadings, TrustsOnlyReportsOfTheFullyLoadedLesson) {
    HostReportReadings r;
    r.reset(100);
    const HostReport dropped[] = {
        {0, 0, 0, 0},          // level 0 before the lesson has arrived
        {1, 1, 0, 0},
        {1, 100, 500, 4000},   // still arriving
        {1, 1, 4000, 4000},    // another movie's frame count
        {101, 100, 4000, 4000},  // beyond the lesson
        {0, 100, 4000, 4000},
        {-3, 100, 4000, 4000},
    };
    for (const auto& report : dropped) {
        r.onReport(report);
        EXPECT_FALSE(r.loaded());
        EXPECT_EQ(r.frame(), 0);
        EXPECT_FALSE(r.playing());
    }
    r.onReport({1, 100, 4000, 4000});
    EXPECT_TRUE(r.loaded());
    EXPECT_EQ(r.frame(), 1);
    EXPECT_TRUE(r.playing());  // a lesson starts by itself
    r.onReport({250, 300, 4000, 4000});  // made up: dropped once the lesson is there too
    EXPECT_EQ(r.frame(), 1);
}

TEST(HostReportReadings, HaltsReadAtTheMomentTheyHappen) {
    struct Step {
        int frame;
        bool playing;
    };
    const struct Case {
        const char* what;
        int total;
        std::vector<int> stopFrames;
        bool holdAtEnd;
        std::vector<Step> steps;
        std::vector<SwfFrameJump> jumps = {};
    } cases[] = {
        {"plays on", 100, {}, false, {{1, true}, {2, true}, {3, true}}},
        {"its own stop() on entering 60", 100, {60}, false, {{59, true}, {60, false}, {60, false}, {61, true}}},
        {"its own stop() on its last frame", 50, {50}, false, {{49, true}, {50, false}, {50, false}}},
        {"stops on frame 1 at once", 10, {1}, false, {{1, false}, {1, false}, {2, true}}},
        {"a halt the header did not show", 100, {}, false, {{40, true}, {41, true}, {41, false}}},
        {"wraps after the last frame", 100, {}, false, {{99, true}, {100, true}, {1, true}, {2, true}}},
        {"held on the last frame (loop off)", 100, {}, true, {{99, true}, {100, false}, {100, false}}},
        {"a jump reads halted until it moves on", 100, {}, false, {{10, true}, {70, false}, {71, true}}},
        {"a jump back", 100, {}, false, {{80, true}, {3, false}, {3, false}}},
        {"a one-frame lesson never plays", 1, {}, false, {{1, false}, {1, false}, {1, false}}},
        {"its own gotoAndPlay reads as playing at once", 100, {}, false, {{29, true}, {70, true}, {71, true}},
         {{30, 70, false}}},
        {"its own gotoAndStop halts on the target", 100, {30}, false, {{29, true}, {70, false}, {70, false}, {71, true}},
         {{30, 70, true}}},
        {"gotoAndStop in its first frame", 100, {1}, false, {{5, false}, {5, false}}, {{1, 5, true}}},
        {"gotoAndPlay into a frame that stops", 100, {70}, false, {{29, true}, {70, false}}, {{30, 70, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HostReportReadings r;
        r.reset(c.total, c.stopFrames, c.jumps);
        r.setHoldAtEnd(c.holdAtEnd);
        for (const auto& step : c.steps) {
            r.onReport({step.frame, c.total, 1000, 1000});
            EXPECT_EQ(r.frame(), step.frame);
            EXPECT_EQ(r.playing(), step.playing) << "at frame " << step.frame;
        }
    }
}

TEST(LessonTraceLog, OnlyTheEnvironmentVariableTurnsItOn) {
    unsetenv("VELNOR_TRACE");
    EXPECT_FALSE(LessonTraceLog::enabledByEnvironment());
    setenv("VELNOR_TRACE", "", 1);
    EXPECT_TRUE(LessonTraceLog::enabledByEnvironment()) << "set, even to nothing";
    setenv("VELNOR_TRACE", "0", 1);
    EXPECT_TRUE(LessonTraceLog::enabledByEnvironment());
    unsetenv("VELNOR_TRACE");
}

TEST(LessonTraceLog, OneLinePerLineOfEachMessageOnlyWhenEnabled) {
    const struct {
        const char* message;
        const char* written;
    } cases[] = {
        {"hello", "trace: hello\n"},
        {"", "trace: \n"},
        {"a\nb", "trace: a\ntrace: b\n"},
        {"a\rb\r\nc", "trace: a\ntrace: b\ntrace: c\n"},
        {"end\n", "trace: end\ntrace: \n"},
        {"\xe4\xbd\xa0\xe5\xa5\xbd", "trace: \xe4\xbd\xa0\xe5\xa5\xbd\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::ostringstream on, off;
        LessonTraceLog(on, true).write(c.message);
        LessonTraceLog(off, false).write(c.message);
        EXPECT_EQ(on.str(), c.written);
        EXPECT_EQ(off.str(), "");
    }
}

TEST(EstimatedReadings, FollowsPlayingTimeAtTheLessonRate) {
    using Clock = EstimatedReadings::Clock;
    const Clock::time_point t0{};
    EstimatedReadings e;
    EXPECT_EQ(e.frame(t0), 0);
    EXPECT_FALSE(e.playing(t0));

    e.start(10.0, 50, t0);
    EXPECT_EQ(e.frame(t0), 1);
    EXPECT_TRUE(e.playing(t0));
    EXPECT_EQ(e.frame(t0 + 1s), 11);
    e.pause(t0 + 1s);
    EXPECT_EQ(e.frame(t0 + 3s), 11);  // halted time does not count
    EXPECT_FALSE(e.playing(t0 + 3s));
    e.resume(t0 + 3s);
    EXPECT_EQ(e.frame(t0 + 4s), 21);
    EXPECT_EQ(e.frame(t0 + 8s), 1 + 60 % 50);  // 6 s played: loops after frame 50

    e.setLoop(false);
    EXPECT_EQ(e.frame(t0 + 8s), 50);  // holds on the last frame
    EXPECT_FALSE(e.playing(t0 + 8s));
    EXPECT_EQ(e.untilLastFrame(t0 + 8s), Clock::duration{});
    EXPECT_EQ(e.untilLastFrame(t0 + 3s), std::chrono::duration_cast<Clock::duration>(4.9s - 1s));
}

// What the page watchdog reads of a page's renderer: a process whose main thread
// works a whole processor worked, one asleep did not, and one that cannot be read
// counts as working. Its own main thread stands for the renderer's.
TEST(ProcessorWatch, TellsAWorkingProcessFromAnIdleOne) {
    const qint64 self = QCoreApplication::applicationPid();
    ASSERT_TRUE(mainThreadDemandSeconds(self).has_value());
    {
        ProcessorWatch watch(self);
        std::this_thread::sleep_for(300ms);
        EXPECT_FALSE(watch.worked()) << "asleep";
    }
    {
        ProcessorWatch watch(self);
        QElapsedTimer spin;
        spin.start();
        volatile unsigned long long sum = 0;
        while (spin.elapsed() < 300) sum = sum + 1;
        EXPECT_TRUE(watch.worked()) << "working";
    }
    EXPECT_FALSE(mainThreadDemandSeconds(0).has_value());
    EXPECT_TRUE(ProcessorWatch(0).worked()) << "not known: counts as working";
    EXPECT_TRUE(ProcessorWatch(std::numeric_limits<int>::max()).worked()) << "no such process";
}

TEST(SwfStageBytes, HostHeaderTakesTheLessonsStageAndRate) {
    const ByteSet host = makeHostMovie();
    const struct {
        int width, height;
        std::uint16_t rate;
    } stages[] = {{550, 400, 24 * 256}, {800, 600, 12 * 256}, {1, 1, 0x0180}, {20000, 15000, 0xFFFF}};
    for (const auto& s : stages) {
        const auto changed = withStageAndRate(host, s.width, s.height, s.rate);
        ASSERT_TRUE(changed);
        const auto info = readSwfInfo(*changed);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->stage.width, s.width);
        EXPECT_EQ(info->stage.height, s.height);
        EXPECT_EQ(info->frameRateFixed, s.rate);
        EXPECT_EQ(info->frameCount, 1);
        EXPECT_FALSE(info->tagsTruncated);
        EXPECT_EQ(info->declaredLength, changed->size());
        // Everything after the header is the host's own code, unchanged.
        EXPECT_TRUE(std::equal(host.end() - 200, host.end(), changed->end() - 200));
    }
    EXPECT_FALSE(withStageAndRate(host, 0, 400, 24 * 256));
    EXPECT_FALSE(withStageAndRate(host, 30000, 400, 24 * 256));
    EXPECT_FALSE(withStageAndRate(ByteSet{'C', 'W', 'S', 10}, 550, 400, 24 * 256));
}

TEST(SwfStageBytes, BackgroundOfPlainAndCompressedLessons) {
    for (auto compression : {swf::Compression::None, swf::Compression::Zlib, swf::Compression::Lzma}) {
        swf::FixtureOptions o;
        o.compression = compression;
        EXPECT_EQ(lessonBackground(swf::makeFixtureMovie(o)), "#f5f5eb");  // the fixtures' colour
    }
    EXPECT_FALSE(lessonBackground(makeHostMovie()));  // the host sets none
    EXPECT_FALSE(lessonBackground(ByteSet{'n', 'o', 't', ' ', 's', 'w', 'f', '!', '!'}));
}

TEST(LoopbackFileServer, AnswersOnlyRegisteredNamesUnderItsPrefix) {
    LoopbackFileServer server;
    ASSERT_TRUE(server.isListening());
    const QUrl base(server.baseUrl());
    EXPECT_EQ(base.host(), "127.0.0.1");
    const QString prefix = base.path();  // "/<random>/"
    EXPECT_GE(prefix.size(), 34);
    EXPECT_NE(LoopbackFileServer().baseUrl(), server.baseUrl());  // a new prefix every time

    server.registerBytes("lesson-1.swf", "SWF-BYTES", "application/x-shockwave-flash");
    const quint16 port = static_cast<quint16>(base.port());
    auto get = [&](const QString& path) {
        return ask(port, "GET " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    };

    const Answer ok = get(prefix + "lesson-1.swf");
    EXPECT_EQ(ok.statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(ok.body, "SWF-BYTES");
    EXPECT_EQ(get(prefix + "lesson-1.swf?x=1").body, "SWF-BYTES");

    const QString refused[] = {
        "/lesson-1.swf",                       // without the prefix
        "/0123456789abcdef0123456789abcdef/lesson-1.swf",  // a guessed prefix
        prefix + "lesson-2.swf",               // not registered
        prefix + "../../../../etc/hostname",   // no path is ever mapped to a file
        prefix + "%2e%2e/%2e%2e/etc/hostname",
        prefix,
    };
    for (const QString& path : refused) EXPECT_EQ(get(path).statusLine, "HTTP/1.1 404 Not Found") << path.toStdString();

    EXPECT_EQ(ask(port, "POST " + (prefix + "lesson-1.swf").toUtf8() + " HTTP/1.1\r\n\r\n").statusLine,
              "HTTP/1.1 405 Method Not Allowed");
    EXPECT_EQ(ask(port, "garbage\r\n\r\n").statusLine, "HTTP/1.1 400 Bad Request");

    server.unregister("lesson-1.swf");
    EXPECT_EQ(get(prefix + "lesson-1.swf").statusLine, "HTTP/1.1 404 Not Found");

    // A name goes with everything registered below it, and only that.
    server.registerBytes("web-1/lesson.swf", "WEB-1", "application/x-shockwave-flash");
    server.registerBytes("web-12/lesson.swf", "WEB-12", "application/x-shockwave-flash");
    server.unregister("web-1");
    EXPECT_EQ(get(prefix + "web-1/lesson.swf").statusLine, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(get(prefix + "web-12/lesson.swf").body, "WEB-12");
}

TEST(LoopbackFileServer, HalfSentRequestsNeitherHoldSocketsNorKeepTheNextClientOut) {
    const LoopbackBounds bounds{.maxClients = 16, .headTimeMs = 1000, .sendTimeMs = 60000};
    LoopbackFileServer server(bounds);
    ASSERT_TRUE(server.isListening());
    server.registerBytes("lesson.swf", "SWF-BYTES", "application/x-shockwave-flash");
    const QUrl base(server.baseUrl());
    const quint16 port = static_cast<quint16>(base.port());

    testing::HalfSentRequests halfSent(port, 10 * bounds.maxClients);
    ASSERT_TRUE(waitFor([&] { return halfSent.connected == 10 * bounds.maxClients; }));
    // Every place is taken by a half-sent request now; a client that asks at once is answered.
    const Answer ok = ask(port, "GET " + base.path().toUtf8() + "lesson.swf HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(ok.statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(ok.body, "SWF-BYTES");
    // And none of them keeps its socket past the bound of the request head.
    EXPECT_TRUE(waitFor([&] { return halfSent.closedByServer == halfSent.connected; }))
        << halfSent.closedByServer << " of " << halfSent.connected << " closed";
}

TEST(LoopbackFileServer, AnAnswerNobodyTakesIsCutOffAtTheSendBound) {
    const LoopbackBounds bounds{.maxClients = 16, .headTimeMs = 5000, .sendTimeMs = 1000};
    LoopbackFileServer server(bounds);
    ASSERT_TRUE(server.isListening());
    const QByteArray big(64 << 20, 'x');
    server.registerBytes("big.bin", big, "application/octet-stream");
    const QUrl base(server.baseUrl());

    QTcpSocket client;
    client.setReadBufferSize(1);  // takes (almost) nothing while the server sends
    client.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(base.port()));
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write("GET " + base.path().toUtf8() + "big.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(client.waitForBytesWritten(5000));
    QThread::msleep(3 * bounds.sendTimeMs);  // well past the bound, reading nothing

    client.setReadBufferSize(0);
    QByteArray received;
    waitFor([&] {
        client.waitForReadyRead(10);
        received += client.readAll();
        return client.state() == QAbstractSocket::UnconnectedState;
    });
    received += client.readAll();
    EXPECT_EQ(client.state(), QAbstractSocket::UnconnectedState);
    EXPECT_LT(received.size(), big.size()) << "the whole answer went out after its bound";
}

// A lesson folder with files, a subfolder and links, and a file beside it.
struct LessonFolderOnDisk {
    LessonFolderOnDisk() {
        const std::filesystem::path top(dir.path().toStdString());
        root = top / "lesson";
        std::filesystem::create_directories(root / "sub");
        std::filesystem::create_directories(top / "elsewhere");
        write(root / "vars.txt", "answer=42");
        write(root / "sub" / "deep.txt", "deep");
        write(root / "\xe8\xaf\xbe\xe6\x96\x87.txt", "chinese");  // 课文.txt
        write(top / "outside.txt", "secret");
        write(top / "elsewhere" / "x.txt", "secret");
        std::filesystem::create_symlink(top / "outside.txt", root / "link-out.txt");
        std::filesystem::create_symlink(root / "vars.txt", root / "link-in.txt");
        std::filesystem::create_directory_symlink(top / "elsewhere", root / "linked-dir");
    }
    static void write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    Text gbkRoot() const { return root.string(); }  // an ASCII path: its GBK text is the same

    QTemporaryDir dir;
    std::filesystem::path root;
};

// A request to a lesson folder, and the file it must give.
struct FolderCase {
    const char* request;
    const char* file;  // below the case table's base folder; nullptr: nothing may be served
};

void expectFolderCases(const Text& gbkRoot, const std::filesystem::path& base, std::initializer_list<FolderCase> cases) {
    const auto canonicalBase = std::filesystem::canonical(base);
    for (const FolderCase& c : cases) {
        const auto found = fileInsideLessonFolder(gbkRoot, QByteArray(c.request));
        if (c.file) {
            ASSERT_TRUE(found) << c.request;
            EXPECT_EQ(*found, canonicalBase / c.file) << c.request;
        } else {
            EXPECT_FALSE(found) << c.request << " gave " << (found ? found->string() : "");
        }
    }
}

TEST(LessonFolderPath, FindsFilesInsideTheFolderOnly) {
    LessonFolderOnDisk folder;
    expectFolderCases(folder.gbkRoot(), folder.root, {
        {"vars.txt", "vars.txt"},
        {"./vars.txt", "vars.txt"},
        {"sub/deep.txt", "sub/deep.txt"},
        {"sub%5Cdeep.txt", "sub/deep.txt"},                              // a backslash between names
        {"SUB/Deep.TXT", "sub/deep.txt"},                                // another letter case
        {"%E8%AF%BE%E6%96%87.txt", "\xe8\xaf\xbe\xe6\x96\x87.txt"},  // a Chinese name in UTF-8
        {"%BF%CE%CE%C4.txt", "\xe8\xaf\xbe\xe6\x96\x87.txt"},        // the same name in GBK bytes
        {"link-in.txt", "vars.txt"},                                     // a link that stays inside
        {"../outside.txt", nullptr},
        {"%2e%2e/outside.txt", nullptr},
        {"sub/../../outside.txt", nullptr},
        {"sub%5C..%5C..%5Coutside.txt", nullptr},
        {"/etc/hostname", nullptr},  // an absolute path is read below the root
        {"%2Fetc%2Fhostname", nullptr},
        {"link-out.txt", nullptr},  // links that lead out
        {"linked-dir/x.txt", nullptr},
        {"sub", nullptr},  // a folder is no file
        {"missing.txt", nullptr},
        {"vars.txt%00.swf", nullptr},
        {"", nullptr},
    });
}

// The settings file with the parental password and the programs the program starts
// stand in fne/: no movie's folder that holds it is served.
// A program folder of the test's own, the program's while the object lives.
struct OwnProgramFolder {
    OwnProgramFolder() { overrideProgramFolder(path.string()); }
    ~OwnProgramFolder() { overrideProgramFolder(std::nullopt); }
    QTemporaryDir dir;
    const std::filesystem::path path{dir.path().toStdString()};
};

TEST(LessonFolderPath, TellsTheFoldersThatHoldTheProgramsOwnFiles) {
    OwnProgramFolder own;
    const std::filesystem::path& program = own.path;
    std::filesystem::create_directories(program / "fne" / "sub");
    std::filesystem::create_directories(program / "velnor" / "sz");
    std::filesystem::create_directory_symlink(program / "fne", program / "velnor" / "linked");
    const std::pair<Text, bool> cases[] = {
        {programFolder() + "\\fne", true},
        {programFolder() + "\\FNE", true},  // found in any letter case
        {programFolder(), true},
        {programFolder() + "\\velnor\\linked", true},
        {programFolder() + "\\velnor\\sz", false},
        {programFolder() + "\\fne\\sub", false},
        {programFolder() + "\\missing", true},  // cannot be told: served alone
    };
    for (const auto& [folder, holds] : cases) EXPECT_EQ(holdsProgramFiles(folder), holds) << folder;
    std::filesystem::remove_all(program / "fne");
    EXPECT_FALSE(holdsProgramFiles(programFolder())) << "without fne/ there is nothing to keep";
}

// Packages copied in from Windows in other letter cases: there velnor/sz and VELNOR/SZ
// are one folder, and a lesson in either reads the files of both. Beside them, files
// and links that no lesson may reach.
struct TwinLessonFolders {
    TwinLessonFolders() {
        top = dir.path().toStdString();
        lower = top / "velnor" / "sz";
        upper = top / "VELNOR" / "SZ";
        std::filesystem::create_directories(lower / "data");
        std::filesystem::create_directories(upper / "sub");
        std::filesystem::create_directories(top / "elsewhere");
        const auto lesson = swf::makeFixtureMovie({});
        LessonFolderOnDisk::write(lower / "a.swf", std::string(lesson.begin(), lesson.end()));
        LessonFolderOnDisk::write(upper / "B2.SWF", std::string(lesson.begin(), lesson.end()));
        LessonFolderOnDisk::write(lower / "data" / "lesson.xml", "xml");
        LessonFolderOnDisk::write(upper / "sub" / "deep.txt", "deep");
        LessonFolderOnDisk::write(lower / "both.txt", "lower");
        LessonFolderOnDisk::write(upper / "both.txt", "upper");
        LessonFolderOnDisk::write(top / "VELNOR" / "outside.txt", "secret");
        LessonFolderOnDisk::write(top / "elsewhere" / "x.txt", "secret");
        std::filesystem::create_symlink(top / "VELNOR" / "outside.txt", upper / "link-out.txt");
        std::filesystem::create_directory_symlink(top / "elsewhere", upper / "linked-dir");
        std::filesystem::create_symlink(lower / "a.swf", upper / "link-across.swf");
    }
    // The folder as the player names it; ASCII, so its GBK text is the same.
    Text gbkRoot() const { return (top / "velnor" / "sz").string(); }

    QTemporaryDir dir;
    std::filesystem::path top, lower, upper;
};

TEST(LessonFolderPath, FindsFilesInEveryTwinOfTheFolderAndNothingBesideThem) {
    TwinLessonFolders folders;
    expectFolderCases(folders.gbkRoot(), folders.top, {
        {"a.swf", "velnor/sz/a.swf"},
        {"B2.swf", "VELNOR/SZ/B2.SWF"},  // the lesson of the second twin, as the player names it
        {"b2.SWF", "VELNOR/SZ/B2.SWF"},
        {"sub/deep.txt", "VELNOR/SZ/sub/deep.txt"},  // a subfolder that only the second twin has
        {"SUB%5CDeep.TXT", "VELNOR/SZ/sub/deep.txt"},
        {"DATA/Lesson.XML", "velnor/sz/data/lesson.xml"},
        {"both.txt", "velnor/sz/both.txt"},            // in both: the one the rule finds first
        {"link-across.swf", "velnor/sz/a.swf"},        // a link from one twin into the other
        {"link-out.txt", nullptr},                     // links in a twin that lead out
        {"linked-dir/x.txt", nullptr},
        {"../outside.txt", nullptr},                   // beside a twin
        {"%2e%2e/outside.txt", nullptr},
        {"..%5Coutside.txt", nullptr},
        {"sub/../../outside.txt", nullptr},
        {"../../VELNOR/outside.txt", nullptr},
        {"sub", nullptr},
        {"missing.txt", nullptr},
    });
    if (HasFatalFailure()) return;

    // Both lessons are served from the folder, not alone from their bytes.
    const std::atomic<bool> never{false};
    for (const char* lesson : {"\\a.swf", "\\B2.swf"}) {
        const PreparedLesson prepared = prepareLesson(folders.gbkRoot() + lesson, never);
        EXPECT_EQ(prepared.failure, "") << lesson;
        EXPECT_TRUE(prepared.servedBytes.isEmpty()) << lesson;
    }
}

// A twin is served with the folder the player names: no twin may be fne/ (in any letter
// case) or hold it.
TEST(LessonFolderPath, AFolderWithATwinThatHoldsTheProgramsOwnFilesIsNotServed) {
    OwnProgramFolder own;
    const std::filesystem::path& program = own.path;
    std::filesystem::create_directories(program / "fne");
    std::filesystem::create_directories(program / "FNE");
    for (const char* name : {"a", "b", "c", "d", "e"}) std::filesystem::create_directories(program / "velnor" / name);
    std::filesystem::create_directories(program / "VELNOR" / "D");
    std::filesystem::create_directory_symlink(program / "fne", program / "VELNOR" / "A");
    std::filesystem::create_directory_symlink(program, program / "VELNOR" / "B");
    std::filesystem::create_directory_symlink(program / "FNE", program / "VELNOR" / "C");
    std::filesystem::create_directory_symlink(program / "gone", program / "VELNOR" / "E");
    const std::pair<Text, bool> cases[] = {
        {"\\velnor\\a", true},   // a twin that is fne/
        {"\\velnor\\b", true},   // a twin that holds it
        {"\\velnor\\c", true},   // a twin that is fne/ in another letter case
        {"\\velnor\\d", false},  // two plain folders
        {"\\velnor\\e", true},   // a twin that cannot be followed: cannot be told
    };
    for (const auto& [folder, holds] : cases) EXPECT_EQ(holdsProgramFiles(programFolder() + folder), holds) << folder;
}

TEST(LoopbackFileServer, ServesALessonFolderWholeAndNothingBesideIt) {
    LessonFolderOnDisk folder;
    std::string big(3 << 20, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
    LessonFolderOnDisk::write(folder.root / "big.bin", big);

    LoopbackFileServer server;
    ASSERT_TRUE(server.isListening());
    server.registerFolder("lesson-1", folder.gbkRoot());
    const QUrl base(server.baseUrl());
    const quint16 port = static_cast<quint16>(base.port());
    auto get = [&](const QString& path) {
        return ask(port, "GET " + base.path().toUtf8() + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    };
    const Answer vars = get("lesson-1/vars.txt");
    EXPECT_EQ(vars.statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(vars.body, "answer=42");
    // Names unpacked from a Windows archive keep their code-page bytes on disk.
    LessonFolderOnDisk::write(folder.root / "\xb9\xca\xca\xc2.txt", "story");  // 故事.txt in GBK
    std::filesystem::create_directory(folder.root / "\xb9\xca\xca\xc2");
    LessonFolderOnDisk::write(folder.root / "\xb9\xca\xca\xc2" / "part.txt", "part");
    server.registerFolder("lesson-2", folder.gbkRoot() + "/\xb9\xca\xca\xc2");
    EXPECT_EQ(get("lesson-1/%E6%95%85%E4%BA%8B.txt").body, "story");
    EXPECT_EQ(get("lesson-1/%B9%CA%CA%C2.txt").body, "story");
    EXPECT_EQ(get("lesson-2/part.txt").body, "part");
    const Answer whole = get("lesson-1/big.bin");
    EXPECT_EQ(whole.body.size(), big.size());
    EXPECT_TRUE(whole.body == QByteArray::fromStdString(big));
    for (const char* refused : {"lesson-1/../outside.txt", "lesson-1/%2e%2e/outside.txt", "lesson-1/link-out.txt",
                                "lesson-1", "lesson-1/", "lesson-3/vars.txt"})
        EXPECT_EQ(get(refused).statusLine, "HTTP/1.1 404 Not Found") << refused;

    server.unregister("lesson-1");
    EXPECT_EQ(get("lesson-1/vars.txt").statusLine, "HTTP/1.1 404 Not Found");
}

// The test server answers one connection at a time and holds a silent one open until
// the client lets go, so a fetch that was not ended would hold every later one.
TEST(LessonLoader, OnlyTheLatestLoadReportsAndEndingLoadsEndsTheirFetches) {
    QObject context;
    testing::TinyHttpServer server;
    server.set("/silent.swf", {200, "", "", true});
    const auto lesson = swf::makeFixtureMovie({});
    server.set("/lesson.swf", {200, std::string(lesson.begin(), lesson.end())});
    std::vector<std::string> outcomes;
    LessonLoader loader(&context);
    auto record = [&](const char* which) {
        return [&outcomes, which](PreparedLesson prepared) { outcomes.push_back(which + (" " + prepared.failure)); };
    };

    loader.start(server.url("/silent.swf"), record("silent"));
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1; }));
    loader.start(server.url("/lesson.swf"), record("lesson"));
    ASSERT_TRUE(waitFor([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<std::string>{"lesson "});

    // What the end of the process runs: every fetch ends and nothing more is reported.
    loader.start(server.url("/silent.swf"), record("silent again"));
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 3; }));
    endEveryLessonLoad();
    EXPECT_EQ(loader.threadsAlive(), 0u);
    QCoreApplication::processEvents();
    EXPECT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(httpGet(server.url("/lesson.swf"), 5s).size(), lesson.size()) << "the server is free again";
}

TEST(LessonLoader, TellsWhyALessonCannotBePlayed) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    LessonFolderOnDisk::write(folder + "/empty.swf", "");
    LessonFolderOnDisk::write(folder + "/text.swf", "not a movie at all");
    auto cut = swf::makeFixtureMovie({});
    cut.resize(cut.size() / 2);
    LessonFolderOnDisk::write(folder + "/cut.swf", std::string(cut.begin(), cut.end()));
    // A small compressed file whose header declares 250 MB: refused before any of it is
    // decompressed.
    swf::FixtureOptions compressed;
    compressed.compression = swf::Compression::Zlib;
    auto bomb = swf::makeFixtureMovie(compressed);
    const std::uint32_t declared = 250u << 20;
    for (int i = 0; i < 4; ++i) bomb[4 + i] = static_cast<std::uint8_t>(declared >> (8 * i));
    LessonFolderOnDisk::write(folder + "/bomb.swf", std::string(bomb.begin(), bomb.end()));
    const auto good = swf::makeFixtureMovie({});
    LessonFolderOnDisk::write(folder + "/good.swf", std::string(good.begin(), good.end()));
    std::filesystem::create_directory(folder + "/lessons");
    std::filesystem::create_symlink(folder + "/good.swf", folder + "/lessons/link-out.swf");
    const std::pair<std::string, std::string> cases[] = {
        {folder + "/missing.swf", "cannot read the file"},
        {folder + "/empty.swf", "empty file"},
        {folder + "/text.swf", "not an SWF movie"},
        {folder + "/cut.swf", "truncated or damaged SWF movie"},
        {folder + "/bomb.swf", "the movie declares 250 MB uncompressed, more than the 128 MB a lesson may hold"},
        {"http://127.0.0.1:1/nothing.swf", "cannot fetch the address"},
        // A good movie, but its page could not have it from its folder.
        {folder + "/lessons/link-out.swf", "its folder does not serve it (a link that leads out of the folder?)"},
    };
    const std::atomic<bool> never{false};
    for (const auto& [path, why] : cases) EXPECT_EQ(prepareLesson(path, never).failure, why) << path;
}

TEST(LessonPath, IsCutAtItsLastSeparatorNeverInsideAChineseCharacter) {
    struct Case {
        Text path, folder, fileName;
    };
    const Case cases[] = {
        {"C:\\lessons\\sz\\a.swf", "C:\\lessons\\sz", "a.swf"},
        {"/home/child/velnor/sz/a.swf", "/home/child/velnor/sz", "a.swf"},
        {"C:\\lessons\\\x95\x5C.swf", "C:\\lessons", "\x95\x5C.swf"},  // 0x5C as the trail byte of a character
        {"/a.swf", "/", "a.swf"},
        {"a.swf", "", "a.swf"},
    };
    for (const Case& c : cases) {
        const LessonPathParts parts = splitLessonPath(c.path);
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.fileName, c.fileName) << c.path;
    }
}

}  // namespace
}  // namespace velnor::engine

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
