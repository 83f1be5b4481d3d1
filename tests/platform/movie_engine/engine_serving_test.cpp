// What the control's loopback server gives out while lessons play on the real engine:
// only what the playing lesson may reach, nothing of a lesson gone, and lessons still
// load while local clients hold the server's sockets with half-sent requests.
#include <gtest/gtest.h>

#include <QUrl>
#include <QWebEngineView>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/files/program_folder.h"
#include "platform/net/http_get.h"
#include "tests/platform/movie_engine/engine_test_support.h"
#include "tests/platform/movie_engine/half_sent_requests.h"
#include "tests/platform/net/tiny_http_server.h"

namespace velnor {
namespace {

using testing::kLoadTimeoutMs;
using testing::LessonFolder;
using testing::MovieWindow;
using testing::waitUntil;

swf::FixtureOptions lesson(int frames) { return testing::fixtureLesson(frames); }

bool plays(MovieControl& movie, int frames) {
    return waitUntil([&] { return movie.totalFrames() == frames && movie.isPlaying() && movie.currentFrame() >= 2; },
                     kLoadTimeoutMs);
}

// The address below which the control's loopback server serves: its page is served there.
QUrl servedBase(QWidget* window) {
    auto* view = window->findChild<QWebEngineView*>();
    return view ? view->url().adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery) : QUrl();
}

// The address at which an engine page of the window fetched a file named `fileName`: each
// lesson is served in its page's folder, whose name nobody can guess, the tests included.
QUrl fetchedAddressOf(QWidget* window, const QString& fileName) {
    QUrl found;
    waitUntil(
        [&] {
            for (auto* view : window->findChildren<QWebEngineView*>()) {
                auto names = std::make_shared<std::optional<QString>>();
                view->page()->runJavaScript(QStringLiteral("performance.getEntriesByType('resource').map(e => e.name).join('\\n')"),
                                            [names](const QVariant& v) { *names = v.toString(); });
                if (!waitUntil([&] { return names->has_value(); }, 5000)) continue;
                for (const QString& name : (*names)->split('\n'))
                    if (QUrl(name).fileName() == fileName) found = QUrl(name);
            }
            return found.isValid();
        },
        10000);
    return found;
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

// The movie itself must be served where its page fetched it, so a refusal below is a
// refusal and not a wrong guess of the address.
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movie);
        w.control->setMovie(c.movie);
        ASSERT_TRUE(plays(*w.control, 200));
        const QUrl movie = fetchedAddressOf(w.window.get(), QString::fromStdString(c.movieName));
        ASSERT_TRUE(movie.isValid()) << "no page fetched " << c.movieName;
        const QUrl folder = movie.adjusted(QUrl::RemoveFilename);
        EXPECT_EQ(served(folder, c.movieName).size(), movieBytes.size());
        EXPECT_EQ(served(folder, c.secret), "");
        EXPECT_EQ(served(folder, "PEIZI.INI"), "");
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
    const QUrl web = fetchedAddressOf(w.window.get(), QStringLiteral("web.swf"));
    ASSERT_TRUE(web.isValid()) << "no page fetched the web lesson";
    ASSERT_NE(web.toString().toStdString(), server.url("/course/web.swf")) << "the control serves it, from memory";
    EXPECT_EQ(served(web, "").size(), bytes.size());

    w.control->setMovie(folder.write("next.swf", lesson(120)));
    ASSERT_TRUE(plays(*w.control, 120));
    EXPECT_EQ(served(web, "").size(), 0u);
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
