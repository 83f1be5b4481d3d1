// What the control's loopback server gives out while lessons play on the real engine:
// only what the playing lesson may reach, nothing of a lesson gone, and lessons still
// load while local clients hold the server's sockets with half-sent requests.
#include <gtest/gtest.h>

#include <QUrl>
#include <QWebEngineView>

#include <filesystem>
#include <fstream>

#include "platform/files/program_folder.h"
#include "platform/net/http_get.h"
#include "tests/platform/movie_engine/engine_test_support.h"
#include "tests/platform/movie_engine/half_sent_requests.h"
#include "tests/platform/net/tiny_http_server.h"

namespace velnor {
namespace {

using testing::LessonFolder;
using testing::MovieWindow;
using testing::waitUntil;

constexpr int kLoadTimeoutMs = 20000;

swf::FixtureOptions lesson(int frames) {
    swf::FixtureOptions o;
    o.frames = frames;
    o.frameRateFixed = 24 * 256;
    return o;
}

bool plays(MovieControl& movie, int frames) {
    return waitUntil([&] { return movie.totalFrames() == frames && movie.isPlaying() && movie.currentFrame() >= 2; },
                     kLoadTimeoutMs);
}

// The address below which the control's loopback server serves: its page is served there.
QUrl servedBase(QWidget* window) {
    auto* view = window->findChild<QWebEngineView*>();
    return view ? view->url().adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery) : QUrl();
}

// The body of a GET from the server; empty when it is refused.
std::string served(const QUrl& base, const std::string& path) {
    const ByteSet body = httpGet(base.toString().toStdString() + path, std::chrono::seconds(5));
    return std::string(body.begin(), body.end());
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Each lesson is served in a folder of its own load, "lesson-<n>" for the n-th
// setMovie; the movie itself must be there, so a refusal below is a refusal and not a
// wrong guess of the address.
TEST(EngineServing, AMovieBesideTheProgramsOwnFilesIsServedAloneNeverThoseFiles) {
    QTemporaryDir program;
    const std::filesystem::path root(program.path().toStdString());
    overrideProgramFolder(root.string());
    struct Restore {
        ~Restore() { overrideProgramFolder(std::nullopt); }
    } restore;
    const auto movieBytes = swf::makeFixtureMovie(lesson(200));
    writeFile(root / "fne" / "flash2778.swf", movieBytes);
    writeFile(root / "fne" / "peizi.ini", {'s', 'e', 'c', 'r', 'e', 't'});
    writeFile(root / "top.swf", movieBytes);

    struct Case {
        Text movie;             // as the logic names it
        std::string movieName;  // below the lesson's folder address
        std::string secret;     // the settings file, seen from there
    };
    const Case cases[] = {
        {programFolder() + "\\fne\\flash2778.swf", "flash2778.swf", "peizi.ini"},  // the idle movie
        {programFolder() + "\\top.swf", "top.swf", "fne/peizi.ini"},                // beside fne/
    };
    MovieWindow w;
    int load = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movie);
        w.control->setMovie(c.movie);
        ASSERT_TRUE(plays(*w.control, 200));
        const QUrl base = servedBase(w.window.get());
        const std::string folder = "lesson-" + std::to_string(++load) + "/";
        EXPECT_EQ(served(base, folder + c.movieName).size(), movieBytes.size());
        EXPECT_EQ(served(base, folder + c.secret), "");
        EXPECT_EQ(served(base, folder + "PEIZI.INI"), "");
    }
}

TEST(EngineServing, AWebLessonIsNoLongerServedOnceTheNextLessonPlays) {
    testing::TinyHttpServer server;
    const auto bytes = swf::makeFixtureMovie(lesson(180));
    server.set("/course/web.swf", {200, std::string(bytes.begin(), bytes.end())});
    LessonFolder folder;
    MovieWindow w;
    w.control->setMovie(server.url("/course/web.swf"));
    ASSERT_TRUE(plays(*w.control, 180));
    const QUrl base = servedBase(w.window.get());
    EXPECT_EQ(served(base, "web-1/web.swf").size(), bytes.size()) << "the web lesson is served from memory";

    w.control->setMovie(folder.write("next.swf", lesson(120)));
    ASSERT_TRUE(plays(*w.control, 120));
    EXPECT_EQ(served(base, "web-1/web.swf").size(), 0u);
}

// Many more clients than the server keeps at once, each holding a socket with half a
// request: the next lesson still loads, and none of them keeps its socket for long.
TEST(EngineServing, HalfSentRequestsWhileTheLessonChangesNeitherStopItNorKeepTheirSockets) {
    LessonFolder folder;
    MovieWindow w;
    w.control->setMovie(folder.write("first.swf", lesson(150)));
    ASSERT_TRUE(plays(*w.control, 150));
    const QUrl base = servedBase(w.window.get());
    ASSERT_GT(base.port(), 0);

    testing::HalfSentRequests halfSent(static_cast<quint16>(base.port()), 400);
    ASSERT_TRUE(waitUntil([&] { return halfSent.connected == 400; }, 10000)) << halfSent.connected << " connected";
    w.control->setMovie(folder.write("next.swf", lesson(250)));
    EXPECT_TRUE(plays(*w.control, 250));
    EXPECT_TRUE(waitUntil([&] { return halfSent.closedByServer == 400; }, 30000))
        << halfSent.closedByServer << " of 400 closed by the server";
}

}  // namespace
}  // namespace velnor
