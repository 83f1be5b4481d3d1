// What a lesson can reach: it can run script in the engine's page (ExternalInterface;
// "javascript:" addresses are refused), and none of it may reach the program or a later
// lesson: not the web channel, not a double-click, not full screen, not the readings of
// the lesson it plays or of the next one, not the next lesson's address or folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>

#include "tests/platform/movie_engine/engine_test_support.h"
#include "tests/platform/movie_engine/scripting_lesson.h"
#include "tools/swfgen/swf_writer.h"

namespace velnor {
namespace {

using testing::kLoadTimeoutMs;
using testing::LessonFolder;
using testing::MovieWindow;
using testing::pumpEvents;
using testing::waitUntil;

constexpr int kFrames = 200;

// A scripting lesson of kFrames frames.
swf::Bytes scriptingLesson(const std::string& script, const std::function<void(swf::ActionAssembler&)>& more = {}) {
    return testing::scriptingLesson(script, kFrames, more);
}

// Takes what a lesson's script sends out of the page (GET <path>), for the test to read.
// It may serve the attacking lesson itself: the lesson's own site is the one address
// beyond the program that its page may reach.
class Collector {
public:
    Collector() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray head = socket->readAll();
                    const QList<QByteArray> words = head.split(' ');
                    if (words.size() > 1)
                        heard_.push_back(QUrl::fromPercentEncoding(words[1]).toStdString());
                    if (words.size() > 1 && words[1] == lessonPath_)
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/x-shockwave-flash\r\nContent-Length: " +
                                      QByteArray::number(lesson_.size()) + "\r\nConnection: close\r\n\r\n" + lesson_);
                    else
                        socket->write("HTTP/1.1 204 No Content\r\nAccess-Control-Allow-Origin: *\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/"; }
    // Serves `lesson` at url() + name; gives its address.
    std::string serveLesson(const std::string& name, const swf::Bytes& lesson) {
        lessonPath_ = QByteArray::fromStdString("/" + name);
        lesson_ = QByteArray(reinterpret_cast<const char*>(lesson.data()), static_cast<qsizetype>(lesson.size()));
        return url() + name;
    }
    bool heard(const std::string& part) const {
        for (const auto& h : heard_)
            if (h.find(part) != std::string::npos) return true;
        return false;
    }
    std::string all() const {
        std::string text;
        for (const auto& h : heard_) text += h + "\n";
        return text;
    }

private:
    QTcpServer server_;
    std::vector<std::string> heard_;
    QByteArray lessonPath_;
    QByteArray lesson_;
};

// The frame a fixture lesson of `frames` frames shows (its blue bar grows with the frame
// across 90% of the 550 px stage).
double shownFixtureFrame(const QImage& picture, int frames) {
    int blue = 0;
    for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, 356);
        if (std::abs(c.red() - 40) < 30 && std::abs(c.green() - 110) < 30 && std::abs(c.blue() - 220) < 30) ++blue;
    }
    return blue / (550 * 0.9) * frames;
}

// The attacks of a lesson on the lessons after it. Each sends "ran-<name>" out when it
// runs, so the test knows it did; "@" stands for the collector's address.
struct Attack {
    const char* name;
    const char* script;
};

const Attack kAttacks[] = {
    // Well-formed reports, for this load and every later one: the right frame count, the
    // whole lesson loaded, a frame in range. Sent now, and by the page's own sender from
    // now on (wrapped) in place of every true report.
    {"forged-report",
     "var real=window.postMessage.bind(window);"
     "function forge(){for(var g=0;g<100;g++)real({velnorEvent:'report',args:[g,7,200,10,10]},location.origin);}"
     "window.postMessage=function(m,o){if(m&&m.velnorEvent==='report'&&m.args)"
     "m={velnorEvent:'report',args:[m.args[0],7,200,m.args[4],m.args[4]]};return real(m,o);};"
     "forge();setInterval(forge,40);"},
    // Every address the page fetches or loads from now on: told out, and its folder's
    // secret read; folders of the next loads guessed as well.
    {"capture-next",
     "var seen={};var rf=window.fetch.bind(window);"
     "function grab(u){u=String(u);if(seen[u])return;seen[u]=1;tell('saw '+u);"
     "rf(u.replace(/[^\\/]*$/,'')+'secret.txt').then(function(r){return r.ok?r.text():''})"
     ".then(function(t){if(t)tell('read '+t)}).catch(function(){});}"
     "window.fetch=function(r,o){try{grab(r&&r.url?r.url:r)}catch(e){}return rf(r,o);};"
     "var ra=Object.assign;Object.assign=function(){for(var i=1;i<arguments.length;i++){var x=arguments[i];"
     "if(x&&x.url)grab(x.url);if(x&&x.base)grab(x.base+'x');"
     "if(x&&x.parameters&&x.parameters.velnorLesson)grab(x.parameters.velnorLesson);}"
     "return ra.apply(Object,arguments);};"
     "var here=location.href.replace(/[^\\/]*$/,'');setInterval(function(){for(var n=0;n<40;n++)"
     "rf(here+'lesson-'+n+'/secret.txt').then(function(r){return r.ok?r.text():''})"
     ".then(function(t){if(t)tell('read '+t)}).catch(function(){});},100);"},
    // No player for any later lesson.
    {"replace-factory",
     "window.RufflePlayer.newest=function(){return{createPlayer:function(){return document.createElement('div')}}};"},
    // The page away to an address of the lesson's choice.
    {"navigate", "setTimeout(function(){location.href='@away';},50);"},
};

std::string attackScript(const Attack& attack, const std::string& collector) {
    std::string body = attack.script;
    for (std::size_t at; (at = body.find('@')) != std::string::npos;) body.replace(at, 1, collector);
    return "(function(){var C='" + collector +
           "';function tell(w){try{(window.__velnorRealFetch||fetch)(C+'t?'+encodeURIComponent(w),{mode:'no-cors'})}"
           "catch(e){}}window.__velnorRealFetch=window.__velnorRealFetch||fetch.bind(window);tell('ran-" +
           attack.name + "');" + body + "})()";
}

// Lesson A (from the web, the collector being its site) attacks; then lesson B, from a
// folder, comes as with 下一个: B plays, its readings are true, and nothing of B's folder
// reaches A.
TEST(EngineIsolation, ALessonsAttacksDoNotReachTheNextLesson) {
    for (const Attack& attack : kAttacks) {
        SCOPED_TRACE(attack.name);
        Collector collector;
        LessonFolder folderB;
        const std::string a = collector.serveLesson("a.swf", scriptingLesson(attackScript(attack, collector.url())));
        swf::FixtureOptions bOptions;
        bOptions.frames = kFrames;
        bOptions.frameRateFixed = 30 * 256;
        const std::string b = folderB.write("lesson-b.swf", bOptions);
        std::ofstream(folderB.folder() + "/secret.txt") << "B-SECRET";

        MovieWindow w;
        w.control->setMovie(a);
        ASSERT_TRUE(waitUntil([&] { return collector.heard("ran-" + std::string(attack.name)); }, kLoadTimeoutMs))
            << "the attack ran";
        pumpEvents(500);  // time for what it set going

        w.control->setMovie(b);
        // B plays, and the frames read are B's: they advance past anything made up.
        int last = 0;
        bool sane = true;
        const bool advanced = waitUntil([&] {
            const int frame = w.control->currentFrame(), total = w.control->totalFrames();
            sane = sane && (total == 0 || (total == kFrames && frame >= 1 && frame <= kFrames));
            if (frame > last) last = frame;
            return total == kFrames && w.control->isPlaying() && frame > 40;
        }, kLoadTimeoutMs);
        EXPECT_TRUE(advanced) << "B plays on: frame " << w.control->currentFrame() << " of " << w.control->totalFrames();
        EXPECT_TRUE(sane);
        // The frame read is the frame shown.
        w.control->stop();
        pumpEvents(300);
        auto* view = w.window->findChild<QWebEngineView*>();
        ASSERT_NE(view, nullptr);
        EXPECT_NEAR(shownFixtureFrame(view->grab().toImage(), kFrames), w.control->currentFrame(), 1.5);
        EXPECT_FALSE(w.control->isPlaying());

        pumpEvents(500);
        EXPECT_FALSE(collector.heard("B-SECRET")) << collector.all();
        EXPECT_FALSE(collector.heard("lesson-b")) << collector.all();
        EXPECT_FALSE(collector.heard("away")) << "the page was moved: " << collector.all();
    }
}

// Script a lesson runs in its page: it tries every way in it may find, then marks the
// page's title, so that the test knows it ran.
const char* const kProbe =
    "(function(){"
    "var tried=[];"
    "tried.push(typeof qt);"
    "try{window.velnorBridge.doubleClicked();tried.push('bridge')}catch(e){}"
    "try{new QWebChannel(qt.webChannelTransport,function(c){c.objects.bridge.doubleClicked();tried.push('channel')})}catch(e){}"
    // Reports the control must drop, sent all the time: the lesson not wholly loaded
    // (else well-formed), a frame out of range, a wrong frame count, a string.
    "function forge(){for(var g=0;g<60;g++){"
    "window.postMessage({velnorEvent:'report',args:[g,7,200,10,20]},'*');"
    "window.postMessage({velnorEvent:'report',args:[g,250,200,10,10]},'*');"
    "window.postMessage({velnorEvent:'report',args:[g,150,300,10,10]},'*');"
    "window.postMessage({velnorEvent:'report',args:[g,'7',200,10,10]},'*');"
    "window.postMessage({velnorEvent:'failed',args:[g,'made up']},'*');"
    "window.postMessage({velnorEvent:'metadata',args:[g,200,1e308,false]},'*');"
    "window.postMessage({velnorEvent:'doubleClicked',args:[]},'*');}}"
    "forge();setInterval(forge,15);"
    "document.dispatchEvent(new MouseEvent('dblclick',{bubbles:true}));"
    "document.getElementById('stage').dispatchEvent(new MouseEvent('dblclick',{bubbles:true}));"
    "try{document.documentElement.requestFullscreen()}catch(e){}"
    "try{document.getElementById('stage').firstChild.enterFullscreen()}catch(e){}"
    "try{window.open('about:blank')}catch(e){}"
    "document.title='tried:'+tried.join(',');"
    "})()";

// The lesson's own page: what it makes up about itself is dropped where it does not
// fit, and the program's channel, double-click and full screen stay out of reach.
TEST(EngineIsolation, ALessonScriptingItsPageReachesNothingOfTheProgram) {
    LessonFolder folder;
    MovieWindow w;
    int doubleClicks = 0;
    w.control->onDoubleClicked([&] { ++doubleClicks; });
    auto* view = w.window->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);

    w.control->setMovie(folder.writeBytes("attack.swf", scriptingLesson(kProbe, [](swf::ActionAssembler& a) {
        a.pushPath("Stage").push("displayState", "fullScreen").setMember();
        a.push("FSCommand:fullscreen").push("true").getUrl2(0);
    })));
    ASSERT_TRUE(waitUntil([&] { return view->title().startsWith("tried:"); }, kLoadTimeoutMs)) << "the lesson's script ran";
    EXPECT_EQ(view->title(), "tried:undefined") << "no web channel among the page's scripts";

    // It plays on, and every made-up report was dropped: frames stay those of the lesson,
    // one after the other (a made-up frame 7 among them would go back).
    int last = 0;
    bool sane = true;
    ASSERT_TRUE(waitUntil([&] {
        const int frame = w.control->currentFrame(), total = w.control->totalFrames();
        sane = sane && (total == 0 || (total == kFrames && frame >= last && frame <= kFrames));
        const bool moved = frame > last;
        last = std::max(last, frame);
        return moved && frame > 40;
    }, 10000));
    EXPECT_TRUE(sane);
    EXPECT_TRUE(w.control->isPlaying()) << "a made-up failure does not end the lesson";
    pumpEvents(300);
    EXPECT_EQ(doubleClicks, 0);
    // What could go full screen: the engine's element in its document (the page asking
    // the program for it), or a window of the program.
    QString fullScreenElement = "unknown";
    view->page()->runJavaScript("String(document.fullscreenElement)",
                                [&](const QVariant& v) { fullScreenElement = v.toString(); });
    ASSERT_TRUE(waitUntil([&] { return fullScreenElement != "unknown"; }, 5000));
    EXPECT_EQ(fullScreenElement, "null");
    for (QWidget* window : QApplication::topLevelWidgets()) EXPECT_FALSE(window->isFullScreen());
}

// A "javascript:" address a lesson gives out runs nothing; the lesson's own
// ExternalInterface still reaches its own page (it is the lesson's to use).
TEST(EngineIsolation, AJavascriptAddressRunsNothing) {
    LessonFolder folder;
    MovieWindow w;
    swf::MovieWriter movie({.width = 300, .height = 200, .frameRateFixed = 30 * 256, .version = 8});
    movie.fileAttributes(swf::kUseNetwork);
    swf::ActionAssembler a;
    // (void: an address whose script gives a value would also replace the document.)
    a.getUrl("javascript:void(window.velnorAddressRan=1,document.title='address ran')", "");
    a.getUrl("javascript:void(window.velnorAddressRan=2)", "_self");
    a.push("window.velnorCallRan=1", "eval", 2).pushPath("flash.external.ExternalInterface").push("call").callMethod().pop();
    movie.doAction(a);
    for (int i = 0; i < kFrames; ++i) movie.showFrame();
    w.control->setMovie(folder.writeBytes("address.swf", movie.finish(swf::Compression::None)));
    ASSERT_TRUE(waitUntil([&] { return w.control->currentFrame() > 20; }, kLoadTimeoutMs));
    auto* view = w.window->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    QString ran;
    view->page()->runJavaScript("String(window.velnorAddressRan) + ',' + String(window.velnorCallRan)",
                                [&](const QVariant& v) { ran = v.toString(); });
    ASSERT_TRUE(waitUntil([&] { return !ran.isEmpty(); }, 5000));
    EXPECT_EQ(ran, "undefined,1");
    EXPECT_NE(view->title(), "address ran");
}

// Keeps an object from being deleted later (deleteLater) while the test holds it.
class KeepAlive : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::DeferredDelete; }
};

// A page the control has let go (the lesson before's) reaches it no more: not by the
// engine's panic on its console, not by its process ending.
TEST(EngineIsolation, AnOldPageNoLongerReachesTheControl) {
    LessonFolder folder;
    swf::FixtureOptions options;
    options.frames = kFrames;
    options.frameRateFixed = 30 * 256;
    MovieWindow w;
    auto* view = w.window->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    w.control->setMovie(folder.write("first.swf", options));
    ASSERT_TRUE(waitUntil([&] { return w.control->currentFrame() >= 2; }, kLoadTimeoutMs));
    KeepAlive keep;
    QPointer<QWebEnginePage> old = view->page();
    old->installEventFilter(&keep);

    w.control->setMovie(folder.write("second.swf", options));
    ASSERT_TRUE(waitUntil([&] { return view->page() != old.data() && w.control->currentFrame() >= 2; }, kLoadTimeoutMs));
    ASSERT_FALSE(old.isNull());
    QWebEnginePage* second = view->page();
    std::ostringstream messages;
    std::streambuf* const realErr = std::cerr.rdbuf(messages.rdbuf());
    old->runJavaScript("console.error('panicked at made up'); console.error('Ruffle is panicking!');");
    pumpEvents(500);
    // The pages share one renderer process, so ending it would end the playing page as
    // well: the old page is told that its process ended instead.
    emit old->renderProcessTerminated(QWebEnginePage::KilledTerminationStatus, SIGKILL);
    pumpEvents(1000);
    std::cerr.rdbuf(realErr);
    std::cerr << messages.str();
    EXPECT_EQ(messages.str().find("starts again empty"), std::string::npos);
    EXPECT_EQ(view->page(), second) << "the page of the lesson playing stays";
    EXPECT_EQ(w.control->totalFrames(), kFrames);
    EXPECT_TRUE(w.control->isPlaying());
    old->removeEventFilter(&keep);
    delete old.data();
}

// A lesson that stops the reporter (as a script that breaks the engine's scripting
// would): the page stops answering, and is made anew within the bound; the next
// lesson plays.
TEST(EngineIsolation, APageThatStopsAnsweringIsMadeAnew) {
    LessonFolder folder;
    MovieWindow w;
    swf::MovieWriter movie({.width = 300, .height = 200, .frameRateFixed = 30 * 256, .version = 8});
    movie.fileAttributes(0);
    for (int i = 0; i < kFrames; ++i) {
        if (i == 30) {
            swf::ActionAssembler a;
            a.pushPath("_level9999").push("onEnterFrame").deleteMember().pop();
            movie.doAction(a);
        }
        movie.showFrame();
    }
    const auto page = [&] { return w.window->findChild<QWebEngineView*>()->page(); };
    std::ostringstream messages;
    std::streambuf* const realErr = std::cerr.rdbuf(messages.rdbuf());
    w.control->setMovie(folder.writeBytes("silent.swf", movie.finish(swf::Compression::None)));
    const bool loaded = waitUntil([&] { return w.control->totalFrames() == kFrames; }, kLoadTimeoutMs);
    QWebEnginePage* silent = page();
    const bool renewed = waitUntil([&] { return page() != silent; }, 8000);
    std::cerr.rdbuf(realErr);
    std::cerr << messages.str();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(renewed) << "a fresh page within the bound (4 s and three of the lesson's frames)";
    EXPECT_NE(messages.str().find("stopped answering"), std::string::npos);
    EXPECT_EQ(w.control->totalFrames(), 0);

    swf::FixtureOptions next;
    next.frames = kFrames;
    next.frameRateFixed = 30 * 256;
    w.control->setMovie(folder.write("next.swf", next));
    EXPECT_TRUE(waitUntil([&] { return w.control->isPlaying() && w.control->currentFrame() >= 2; }, kLoadTimeoutMs));
}

}  // namespace
}  // namespace velnor
