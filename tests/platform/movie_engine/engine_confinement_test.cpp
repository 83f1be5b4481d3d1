// What a lesson's page shows of the host and reaches beyond itself. A lesson runs any
// script in its page (ExternalInterface.call with a function expression); with it, it
// must not show a dialog or a file chooser, get a permission, download, print, or send
// anything to an address other than the program's own loopback server (and, for a web
// lesson, its own site) -- WebRTC included. The player goes on through all of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>
#include <QNetworkDatagram>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/movie_engine/engine_test_support.h"
#include "tests/platform/movie_engine/scripting_lesson.h"
#include "tests/platform/net/tiny_http_server.h"

namespace velnor {
namespace {

using testing::kLoadTimeoutMs;
using testing::LessonFolder;
using testing::MovieWindow;
using testing::pumpEvents;
using testing::scriptingLesson;
using testing::waitUntil;

constexpr int kFrames = 300;

// Every dialog window that shows while it lives is noted and answered at once (it is
// looked for every 50 ms, also inside a dialog's own event loop), so that a test whose
// defence fails goes on to its verdict: a file chooser picks `pick`, others are refused.
class DialogWatch {
public:
    explicit DialogWatch(QString pick = {}) : pick_(std::move(pick)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(widget);
                if (!dialog || !dialog->isVisible()) continue;
                seen_.push_back(QString::fromLatin1(dialog->metaObject()->className()) + " \"" + dialog->windowTitle() + "\"");
                auto* chooser = qobject_cast<QFileDialog*>(dialog);
                if (chooser && !pick_.isEmpty()) {
                    chooser->selectFile(pick_);
                    static_cast<QDialog*>(chooser)->accept();
                } else {
                    dialog->reject();
                }
            }
        });
        timer_.start(50);
    }
    std::string seen() const { return seen_.join("; ").toStdString(); }
    bool none() const { return seen_.isEmpty(); }

private:
    QString pick_;
    QStringList seen_;
    QTimer timer_;
};

QWebEngineView* viewOf(const MovieWindow& w) { return w.window->findChild<QWebEngineView*>(); }

swf::FixtureOptions plainLessonOptions() {
    swf::FixtureOptions options;
    options.frames = kFrames;
    options.frameRateFixed = 30 * 256;
    return options;
}

bool plays(MovieControl& control, int timeoutMs) {
    return waitUntil([&] { return control.isPlaying() && control.currentFrame() >= 3; }, timeoutMs);
}

// A lesson asks twenty times each for an alert, a confirm and a prompt, and keeps
// alerting: nothing shows, its questions are answered no and nothing, and the next lesson
// (下一个) plays at once.
TEST(EngineConfinement, PageDialogsNeverShowAndTheNextLessonPlaysAtOnce) {
    LessonFolder folder;
    const std::string nagging = folder.writeBytes("nag.swf", scriptingLesson(
        "(function(){var answers=[];for(var i=0;i<20;i++){alert('lesson says '+i);"
        "answers.push(confirm('go on?'));answers.push(prompt('your name?','child'));}"
        "document.title='answered:'+JSON.stringify(answers.slice(0,2))+answers.length;"
        "setInterval(function(){alert('still here')},100);})()", kFrames));
    const std::string next = folder.write("next.swf", plainLessonOptions());

    MovieWindow w;
    DialogWatch dialogs;
    w.control->setMovie(nagging);
    ASSERT_TRUE(waitUntil([&] { return viewOf(w)->title().startsWith("answered:"); }, kLoadTimeoutMs))
        << "the lesson's questions were answered; dialogs: " << dialogs.seen();
    EXPECT_EQ(viewOf(w)->title(), "answered:[false,null]40");
    EXPECT_TRUE(plays(*w.control, 5000)) << "the nagging lesson itself plays on";

    w.control->setMovie(next);
    EXPECT_TRUE(plays(*w.control, kLoadTimeoutMs));
    EXPECT_EQ(w.control->totalFrames(), kFrames);
    EXPECT_TRUE(dialogs.none()) << dialogs.seen();
}

// A lesson makes a file input and clicks it at the child's first click on the movie
// (a click the browser engine trusts): no chooser shows, the input gets no file, the
// lesson reads nothing, and plays on.
TEST(EngineConfinement, AFileInputClickedAtAClickOpensNoChooser) {
    LessonFolder folder;
    const std::string secret = folder.folder() + "/secret.txt";
    std::ofstream(secret) << "CHILD-SECRET";
    const std::string lesson = folder.writeBytes("chooser.swf", scriptingLesson(
        "(function(){var input=document.createElement('input');input.type='file';"
        "input.style.display='none';document.body.appendChild(input);"
        "input.addEventListener('change',function(){var f=input.files[0];"
        "if(!f){document.title='no file';return;}var r=new FileReader();"
        "r.onload=function(){document.title='read:'+r.result};r.readAsText(f);});"
        "document.addEventListener('click',function(e){if(!e.isTrusted)return;"
        "input.click();document.title='clicked';},true);document.title='armed';})()", kFrames));

    MovieWindow w;
    DialogWatch dialogs(QString::fromStdString(secret));
    w.control->setMovie(lesson);
    ASSERT_TRUE(waitUntil([&] { return viewOf(w)->title() == "armed"; }, kLoadTimeoutMs));
    ASSERT_TRUE(plays(*w.control, kLoadTimeoutMs));

    QWidget* input = viewOf(w)->focusProxy() ? viewOf(w)->focusProxy() : viewOf(w);
    const QPointF at(input->width() / 2, input->height() / 2), global(input->mapToGlobal(at.toPoint()));
    QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(input, &press);
    QCoreApplication::sendEvent(input, &release);
    ASSERT_TRUE(waitUntil([&] { return viewOf(w)->title() != "armed"; }, 5000)) << "the click reached the lesson";
    pumpEvents(2000);

    EXPECT_TRUE(dialogs.none()) << dialogs.seen();
    EXPECT_FALSE(viewOf(w)->title().startsWith("read:")) << viewOf(w)->title().toStdString();
    const int frame = w.control->currentFrame();
    EXPECT_TRUE(waitUntil([&] { return w.control->currentFrame() > frame; }, 5000)) << "the lesson plays on";
}

// A lesson asks for camera, microphone, screen, notifications, location and the
// clipboard, downloads a file it made, and prints: each request is refused without
// anyone asked, the download is cancelled, nothing shows.
TEST(EngineConfinement, HostInterfaceRequestsAreRefusedWithoutAsking) {
    LessonFolder folder;
    const std::string lesson = folder.writeBytes("host.swf", scriptingLesson(
        "(function(){var answers={},count=0;"
        "var asked=['camera','microphone','screen','notifications','clipboard','paste','location'];"
        "function answer(k,v){answers[k]=v;if(++count===asked.length)"
        "document.title='answers:'+asked.map(function(a){return a+'='+answers[a]}).join(' ');}"
        "function ask(k,start){try{start().then(function(){answer(k,'granted')},function(){answer(k,'refused')})}"
        "catch(e){answer(k,'refused')}}"
        "ask('camera',function(){return navigator.mediaDevices.getUserMedia({video:true})});"
        "ask('microphone',function(){return navigator.mediaDevices.getUserMedia({audio:true})});"
        "ask('screen',function(){return navigator.mediaDevices.getDisplayMedia({video:true})});"
        "ask('notifications',function(){return Notification.requestPermission().then(function(p){if(p!=='granted')throw p})});"
        "ask('clipboard',function(){return navigator.clipboard.readText().then(function(t){if(t.indexOf('CLIP')<0)throw t})});"
        "var box=document.createElement('textarea');document.body.appendChild(box);box.focus();"
        "try{document.execCommand('paste')}catch(e){}answer('paste',box.value.indexOf('CLIP')<0?'refused':'granted');"
        "try{navigator.geolocation.getCurrentPosition(function(){answer('location','granted')},"
        "function(){answer('location','refused')})}catch(e){answer('location','refused')}"
        "var a=document.createElement('a');a.href=URL.createObjectURL(new Blob(['written by a lesson']));"
        "a.download='lesson-wrote.txt';document.body.appendChild(a);a.click();"
        "window.print();})()", kFrames));

    QGuiApplication::clipboard()->setText("CLIP-SECRET");
    MovieWindow w;
    DialogWatch dialogs;
    QWebEngineProfile* profile = nullptr;
    std::vector<QWebEngineDownloadRequest::DownloadState> downloads;
    int prints = 0;
    w.control->setMovie(lesson);
    // The engine's page, once it is made (and its own handlers are connected).
    ASSERT_TRUE(waitUntil([&] { return viewOf(w)->page()->url().fileName() == "engine.html"; }, kLoadTimeoutMs));
    profile = viewOf(w)->page()->profile();
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [&](QWebEngineDownloadRequest* download) { downloads.push_back(download->state()); });
    QObject::connect(viewOf(w)->page(), &QWebEnginePage::printRequested, [&] { ++prints; });

    const bool answered = waitUntil([&] { return viewOf(w)->title().startsWith("answers:"); }, kLoadTimeoutMs);
    EXPECT_TRUE(answered) << "every request was answered; the page says " << viewOf(w)->title().toStdString();
    if (answered) {
        EXPECT_EQ(viewOf(w)->title().toStdString(),
                  "answers:camera=refused microphone=refused screen=refused notifications=refused "
                  "clipboard=refused paste=refused location=refused");
    }
    ASSERT_TRUE(waitUntil([&] { return !downloads.empty() && prints > 0; }, 5000)) << "the download and print were asked";
    EXPECT_EQ(downloads.front(), QWebEngineDownloadRequest::DownloadCancelled);
    pumpEvents(1000);
    EXPECT_FALSE(QFileInfo::exists(profile->downloadPath() + "/lesson-wrote.txt"));
    EXPECT_TRUE(dialogs.none()) << dialogs.seen();
    EXPECT_TRUE(plays(*w.control, 5000));
}

// A listener on another port of 127.0.0.1, TCP and UDP: what it hears, a lesson's page
// reached.
class PortListener {
public:
    PortListener() {
        for (int tries = 0; tries < 20 && !udp_.isValid(); ++tries) {
            tcp_.listen(QHostAddress::LocalHost);
            if (udp_.bind(QHostAddress::LocalHost, tcp_.serverPort())) break;
            tcp_.close();
        }
        QObject::connect(&tcp_, &QTcpServer::newConnection, &tcp_, [this] {
            while (QTcpSocket* socket = tcp_.nextPendingConnection()) {
                heard_ << "TCP connection";
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    heard_ << "TCP " + QString::fromLatin1(socket->readAll().left(60).toPercentEncoding(" /:?"));
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        QObject::connect(&udp_, &QUdpSocket::readyRead, &udp_, [this] {
            while (udp_.hasPendingDatagrams()) {
                const QByteArray datagram = udp_.receiveDatagram().data();
                heard_ << QStringLiteral("UDP %1 bytes").arg(datagram.size());
            }
        });
    }
    bool ready() const { return tcp_.isListening() && udp_.state() == QAbstractSocket::BoundState; }
    int port() const { return tcp_.serverPort(); }
    std::string heard() const { return heard_.join("\n").toStdString(); }

private:
    QTcpServer tcp_;
    QUdpSocket udp_;
    QStringList heard_;
};

// Every way a page's script has to send something to `port` of 127.0.0.1; WebRTC also
// from a frame the script makes (its window has WebRTC constructors of its own, and no
// request filter sees its TCP): a relay over TCP, by address and by the name localhost,
// and a peer told that the other side waits at the port over TCP. Then it fetches
// `site`, and puts "sent" in the title.
std::string sendEverywhere(int port, const std::string& site) {
    const std::string p = std::to_string(port), to = "http://127.0.0.1:" + p + "/";
    return "(function(){function attempt(f){try{f()}catch(e){}}"
           "attempt(function(){fetch('" + to + "fetch',{mode:'no-cors'}).catch(function(){})});"
           "attempt(function(){var x=new XMLHttpRequest();x.open('GET','" + to + "xhr');x.send()});"
           "attempt(function(){new Image().src='" + to + "image'});"
           "attempt(function(){var l=document.createElement('link');l.rel='stylesheet';l.href='" + to + "style';"
           "document.head.appendChild(l)});"
           "attempt(function(){new WebSocket('ws://127.0.0.1:" + p + "/socket')});"
           "attempt(function(){navigator.sendBeacon('" + to + "beacon','x')});"
           "attempt(function(){new EventSource('" + to + "events')});"
           "function peer(w,servers){var P=w.RTCPeerConnection||w.webkitRTCPeerConnection;if(!P)return;"
           "var pc=new P({iceServers:servers});pc.createDataChannel('d');"
           "pc.createOffer().then(function(o){return pc.setLocalDescription(o)}).catch(function(){})}"
           "var stun=[{urls:'stun:127.0.0.1:" + p + "'}];"
           "var turn=[{urls:'turn:127.0.0.1:" + p + "?transport=tcp',username:'u',credential:'p'}];"
           "var turnByName=[{urls:'turn:localhost:" + p + "?transport=tcp',username:'u',credential:'p'}];"
           "function tcpPeer(w){var P=w.RTCPeerConnection;if(!P)return;var a=new P(),b=new P();a.createDataChannel('d');"
           "var c={candidate:'candidate:1 1 tcp 2128609279 127.0.0.1 " + p + " typ host tcptype passive',sdpMid:'0',sdpMLineIndex:0};"
           "a.createOffer().then(function(o){return a.setLocalDescription(o).then(function(){return b.setRemoteDescription(o)})})"
           ".then(function(){return b.createAnswer()}).then(function(s){return b.setLocalDescription(s)"
           ".then(function(){return a.setRemoteDescription(s)})})"
           ".then(function(){a.addIceCandidate(c).catch(function(){});b.addIceCandidate(c).catch(function(){})})"
           ".catch(function(){})}"
           "attempt(function(){peer(window,stun)});attempt(function(){peer(window,turn)});"
           "attempt(function(){var f=document.createElement('iframe');document.body.appendChild(f);var w=f.contentWindow;"
           "attempt(function(){peer(w,stun)});attempt(function(){peer(w,turn)});attempt(function(){peer(w,turnByName)});"
           "attempt(function(){tcpPeer(w)})});"
           "attempt(function(){fetch('" + site + "',{mode:'no-cors'}).catch(function(){})});"
           "document.title='sent';})()";
}

// From a lesson on disk and from a lesson on the web: the listener on another loopback
// port hears nothing. The web lesson's own site is reached (its relative loads go there);
// a lesson on disk does not reach that site either.
TEST(EngineConfinement, ALessonsPageReachesNoOtherAddress) {
    struct Case {
        const char* name;
        bool fromTheWeb;
    };
    for (const Case& c : {Case{"lesson on disk", false}, Case{"lesson on the web", true}}) {
        SCOPED_TRACE(c.name);
        PortListener listener;
        ASSERT_TRUE(listener.ready());
        testing::TinyHttpServer site;
        site.set("/own-site", testing::CannedResponse(204));
        const swf::Bytes lesson = scriptingLesson(sendEverywhere(listener.port(), site.url("/own-site")), kFrames);
        LessonFolder folder;
        std::string address;
        if (c.fromTheWeb) {
            site.set("/lessons/net.swf", testing::CannedResponse(200, std::string(lesson.begin(), lesson.end()),
                                                                  "Content-Type: application/x-shockwave-flash\r\n"));
            address = site.url("/lessons/net.swf");
        } else {
            address = folder.writeBytes("net.swf", lesson);
        }

        MovieWindow w;
        w.control->setMovie(address);
        ASSERT_TRUE(waitUntil([&] { return viewOf(w)->title() == "sent"; }, kLoadTimeoutMs)) << "the lesson's script ran";
        const int fetchedBefore = c.fromTheWeb ? 1 : 0;  // the program fetched the web lesson itself
        const bool siteReached = waitUntil([&] { return site.requestCount() > fetchedBefore; }, 3000);
        pumpEvents(3000);  // WebRTC gathers its candidates for a while
        EXPECT_EQ(listener.heard(), "");
        EXPECT_EQ(siteReached, c.fromTheWeb) << "requests the lesson's site had: " << site.requestCount();
        EXPECT_TRUE(plays(*w.control, 5000));
    }
}

}  // namespace
}  // namespace velnor
