// A lesson behaves inside the program as when the engine plays it alone: each movie of
// the fidelity table is played once alone, on a plain page with nothing but the engine,
// and once in the program's movie control, and the two trace() outputs must be equal.
// The control's traces are those its trace log (VELNOR_TRACE) writes to standard error.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <iostream>
#include <sstream>

#include "platform/movie/ruffle/lesson_trace_log.h"
#include "tests/platform/movie_engine/engine_test_support.h"
#include "tests/platform/movie_engine/fidelity_movies.h"

namespace velnor {
namespace {

using testing::FidelityMovie;
using testing::LessonFolder;
using testing::MovieWindow;
using testing::waitUntil;

constexpr int kMovieMs = 8000;
constexpr const char* kDone = "trace: done";

// Keeps only lines that begin with "trace: " (rfind at position 0 is a prefix test), so other text
// the control writes to standard error never enters the comparison.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("trace: ", 0) == 0) lines.push_back(line);
    return lines;
}

// The done line must end in a newline, so a line that is still being written does not yet count as
// the movie's end.
bool hasDone(const std::string& text) { return text.find(std::string(kDone) + "\n") != std::string::npos; }

// The engine alone: a page with only the engine, which plays one movie from a local
// folder and hands its traces to the console; written out as the trace log does.
class AlonePage : public QWebEnginePage {
public:
    explicit AlonePage(QObject* parent) : QWebEnginePage(parent) {}
    // Filled by the console hook below; the test clears it before each movie and reads it after
    // the control's run.
    std::ostringstream traces;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        // The 13 characters cut next are this "velnor-trace:" prefix; the rest is a JSON array
        // holding one string, so a trace with quotes or line breaks arrives whole.
        if (!message.startsWith("velnor-trace:")) return;
        const QString text = QJsonDocument::fromJson(message.mid(13).toUtf8()).array().at(0).toString();
        // Written through the same trace log the control uses, so both sides give lines in one
        // format and can be compared as equal.
        engine::LessonTraceLog(traces, true).write(text.toStdString());
    }
};

QString alonePageHtml() {
    // The trailing slash lets both publicPath and '%1ruffle.js' resolve inside the engine's
    // folder.
    const QString ruffle = QUrl::fromLocalFile(QString::fromUtf8(VELNOR_TEST_RUFFLE_DIR) + "/").toString();
    // The page takes the movie's address from its URL fragment (location.hash without '#'), and
    // sets the trace observer only once load() has resolved.
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset='utf-8'>"
               "<script>window.RufflePlayer={config:{publicPath:'%1',polyfills:false}};</script>"
               "<script src='%1ruffle.js'></script></head>"
               "<body style='margin:0'><div id='s' style='width:550px;height:400px'></div><script>"
               "const p=window.RufflePlayer.newest().createPlayer();"
               "p.style.width='550px';p.style.height='400px';"
               "document.getElementById('s').appendChild(p);"
               "p.ruffle().load({url:location.hash.substring(1),autoplay:'on',splashScreen:false,"
               "unmuteOverlay:'hidden',letterbox:'on'})"
               ".then(()=>{p.ruffle().traceObserver=(m)=>console.log('velnor-trace:'+JSON.stringify([String(m)]));});"
               "</script></body></html>")
        .arg(ruffle);
}

TEST(EngineFidelity, LessonsTraceInTheControlAsTheyDoAlone) {
    LessonFolder folder;
    const auto movies = testing::fidelityMovies();
    for (const auto& m : movies) folder.writeBytes(m.name + ".swf", m.bytes);
    {
        // The inner scope closes the file, so the page is on disk before any view loads it.
        QFile page(QString::fromStdString(folder.folder()) + "/alone.html");
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(alonePageHtml().toUtf8());
    }

    QWidget aloneWindow;
    aloneWindow.resize(560, 410);
    auto* aloneView = new QWebEngineView(&aloneWindow);
    auto* alone = new AlonePage(aloneView);
    aloneView->setPage(alone);
    aloneView->setGeometry(5, 5, 550, 400);
    aloneWindow.show();

    // VELNOR_TRACE is present only while the control is built, so it is read then; the later tests
    // see the environment as before.
    setenv("VELNOR_TRACE", "", 1);
    MovieWindow control;
    unsetenv("VELNOR_TRACE");
    std::ostringstream controlTraces;
    // From here to the restore after the loop, standard error goes into controlTraces, where the
    // control's trace log writes.
    std::streambuf* const realErr = std::cerr.rdbuf(controlTraces.rdbuf());

    int same = 0;
    std::vector<std::string> differing;
    for (const FidelityMovie& m : movies) {
        SCOPED_TRACE(m.name);
        alone->traces.str("");
        QUrl page = QUrl::fromLocalFile(QString::fromStdString(folder.folder()) + "/alone.html");
        page.setFragment(QString::fromStdString(m.name) + ".swf");
        aloneView->setUrl(page);
        const bool aloneDone = waitUntil([&] { return hasDone(alone->traces.str()); }, kMovieMs);
        // A blank page stops the alone movie, so no more of its traces join alone->traces while
        // the control plays.
        aloneView->setUrl(QUrl("about:blank"));

        controlTraces.str("");
        control.control->setMovie(folder.folder() + "/" + m.name + ".swf");
        const bool controlDone = waitUntil([&] { return hasDone(controlTraces.str()); }, kMovieMs);

        const auto expected = linesOf(alone->traces.str());
        const auto got = linesOf(controlTraces.str());
        EXPECT_TRUE(aloneDone) << "the movie ran alone";
        EXPECT_TRUE(controlDone) << "the movie ran in the control";
        // More than one line is asked for, so a movie whose only trace is the done line cannot
        // pass by being empty on both sides.
        EXPECT_GT(expected.size(), 1u);
        EXPECT_EQ(got, expected);
        // A movie counts as the same only if it also finished alone; every other one is named in
        // the measured line.
        if (aloneDone && got == expected) ++same;
        else differing.push_back(m.name);
    }
    std::cerr.rdbuf(realErr);
    std::cout << "[ measured ] traces equal to the engine alone: " << same << " of " << movies.size() << " movies";
    for (const auto& name : differing) std::cout << " " << name;
    std::cout << "\n";
}

}  // namespace
}  // namespace velnor
