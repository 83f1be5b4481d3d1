// A lesson's saved objects (SharedObject) across the pages of a run: every lesson plays
// in a page of its own, and all those pages share the loopback origin, whose
// localStorage is where the engine keeps saved objects. One saved with local path "/"
// is shared by every movie of the site, so it carries over from lesson to lesson.
#include <gtest/gtest.h>

#include <QWebEnginePage>
#include <QWebEngineView>

#include <string>

#include "tests/platform/movie_engine/engine_test_support.h"
#include "tools/swfgen/swf_writer.h"

namespace velnor {
namespace {

using testing::kLoadTimeoutMs;
using testing::LessonFolder;
using testing::MovieWindow;
using testing::waitUntil;

// An ActionScript 2 lesson (version 8, which has ExternalInterface) whose first frame
// opens the saved object "kept" of local path "/", puts what it held into its page's
// title ("kept=<mark>"), then marks it with `me` and saves it.
swf::Bytes savingLesson(const std::string& me) {
    swf::MovieWriter movie({.width = 300, .height = 200, .frameRateFixed = 30 * 256, .version = 8});
    movie.fileAttributes(swf::kUseNetwork);
    swf::ActionAssembler a;
    a.push("kept").push("/", "kept", 2).pushPath("SharedObject").push("getLocal").callMethod().setVariable();
    a.pushPath("kept.data.mark").push("function (mark) { document.title = 'kept=' + mark; }", 2)
        .pushPath("flash.external.ExternalInterface").push("call").callMethod().pop();
    a.pushPath("kept.data").push("mark", me).setMember();
    a.callMethodOn("kept", "flush", {}).pop();
    movie.doAction(a);
    for (int i = 0; i < 200; ++i) movie.showFrame();
    return movie.finish(swf::Compression::None);
}

// Plays `path` as the next lesson and gives what its page reported.
std::string playAndReport(MovieWindow& w, const std::string& path) {
    auto* view = w.window->findChild<QWebEngineView*>();
    const QWebEnginePage* before = view->page();
    w.control->setMovie(path);
    const bool reported = waitUntil([&] { return view->page() != before && view->title().startsWith("kept="); }, kLoadTimeoutMs);
    return reported ? view->title().toStdString() : "no report: " + view->title().toStdString();
}

// Lesson A, then B (下一个), then A again: each finds the mark the lesson before it saved.
TEST(EngineSavedObjects, OneOfLocalPathSlashCarriesOverFromLessonToLesson) {
    LessonFolder folder;
    const std::string a = folder.writeBytes("a.swf", savingLesson("A"));
    const std::string b = folder.writeBytes("b.swf", savingLesson("B"));
    MovieWindow w;
    EXPECT_EQ(playAndReport(w, a), "kept=undefined");
    EXPECT_EQ(playAndReport(w, b), "kept=A");
    EXPECT_EQ(playAndReport(w, a), "kept=B");
}

}  // namespace
}  // namespace velnor
