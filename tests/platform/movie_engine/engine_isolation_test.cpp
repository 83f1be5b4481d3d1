// What a lesson can reach: it can run script in the engine's page (ExternalInterface,
// "javascript:" addresses), and none of it may reach the program: not the web channel,
// not a double-click, not full screen, not the readings of the lesson it plays.
#include <gtest/gtest.h>

#include <QWebEnginePage>
#include <QWebEngineView>

#include "tests/platform/movie_engine/engine_test_support.h"
#include "tools/swfgen/swf_writer.h"

namespace velnor {
namespace {

using testing::LessonFolder;
using testing::MovieWindow;
using testing::pumpEvents;
using testing::waitUntil;

constexpr int kFrames = 200;

// Script a lesson runs in the page. It tries every way in it may find, then marks the
// page's title, so that the test knows it ran.
const char* const kAttack =
    "(function(){"
    "var tried=[];"
    "tried.push(typeof qt);"
    "try{window.velnorBridge.doubleClicked();tried.push('bridge')}catch(e){}"
    "try{new QWebChannel(qt.webChannelTransport,function(c){c.objects.bridge.doubleClicked();tried.push('channel')})}catch(e){}"
    "for(var g=0;g<60;g++){"
    "window.postMessage({velnorEvent:'report',args:[g,250,200,10,10]},'*');"
    "window.postMessage({velnorEvent:'report',args:[g,150,300,10,10]},'*');"
    "window.postMessage({velnorEvent:'report',args:[g,0,200,10,10]},'*');"
    "window.postMessage({velnorEvent:'report',args:[g,'7',200,10,10]},'*');"
    "window.postMessage({velnorEvent:'failed',args:[g,'made up']},'*');"
    "window.postMessage({velnorEvent:'metadata',args:[g,200,24,false]},'*');"
    "window.postMessage({velnorEvent:'doubleClicked',args:[]},'*');}"
    "document.dispatchEvent(new MouseEvent('dblclick',{bubbles:true}));"
    "document.getElementById('stage').dispatchEvent(new MouseEvent('dblclick',{bubbles:true}));"
    "try{document.documentElement.requestFullscreen()}catch(e){}"
    "try{window.open('about:blank')}catch(e){}"
    "document.title='tried:'+tried.join(',');"
    "})()";

// An ActionScript 2 lesson (version 8, so it can use ExternalInterface) of kFrames
// frames that runs the script both ways on its first frame and asks for full screen.
swf::Bytes attackingLesson() {
    swf::MovieWriter movie({.width = 300, .height = 200, .frameRateFixed = 30 * 256, .version = 8});
    movie.fileAttributes(swf::kUseNetwork);
    swf::ActionAssembler a;
    a.getUrl(std::string("javascript:") + kAttack, "");
    a.push(kAttack, "eval", 2).pushPath("flash.external.ExternalInterface").push("call").callMethod().pop();
    a.pushPath("Stage").push("displayState", "fullScreen").setMember();
    a.push("fullscreen").push("true").getUrl2(0);  // fscommand("fullscreen", "true") by its address form
    movie.doAction(a);
    for (int i = 0; i < kFrames; ++i) movie.showFrame();
    return movie.finish(swf::Compression::None);
}

TEST(EngineIsolation, ALessonScriptingThePageReachesNothingOfTheProgram) {
    LessonFolder folder;
    MovieWindow w;
    int doubleClicks = 0;
    w.control->onDoubleClicked([&] { ++doubleClicks; });
    auto* view = w.window->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);

    w.control->setMovie(folder.writeBytes("attack.swf", attackingLesson()));
    ASSERT_TRUE(waitUntil([&] { return view->title().startsWith("tried:"); }, 20000)) << "the lesson's script ran";
    EXPECT_EQ(view->title(), "tried:undefined") << "no web channel among the page's scripts";

    // It plays on, and every made-up report was dropped: frames stay those of the lesson.
    int last = 0;
    bool sane = true;
    ASSERT_TRUE(waitUntil([&] {
        const int frame = w.control->currentFrame(), total = w.control->totalFrames();
        sane = sane && (total == 0 || (total == kFrames && frame >= 1 && frame <= kFrames));
        const bool moved = frame > last;
        last = std::max(last, frame);
        return moved && frame > 40;
    }, 10000));
    EXPECT_TRUE(sane);
    EXPECT_TRUE(w.control->isPlaying()) << "a made-up failure does not end the lesson";
    pumpEvents(300);
    EXPECT_EQ(doubleClicks, 0);
    EXPECT_FALSE(w.window->isFullScreen());
    EXPECT_FALSE(view->isFullScreen());
}

}  // namespace
}  // namespace velnor
