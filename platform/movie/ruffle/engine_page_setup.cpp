#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include "platform/movie/ruffle/engine_bridge.h"

// What a lesson in the engine's page can reach: the page's own scripts run next to the
// engine, which lets any movie run script there. The web channel and the relay that
// uses it live in the application's script world instead, which shares the page's
// document but none of its scripts. Nothing of the host's interface answers the page:
// no permission, download, clipboard, full screen or window (its dialogs and file
// chooser: see EngineWebPage), and no peer-to-peer connection.

namespace velnor::engine {
namespace {

QString resourceText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Downloads belong to the profile the pages share: refused once for all of them.
void refuseDownloads(QWebEngineProfile& profile) {
    static const char* const kRefusing = "velnorDownloadsRefused";
    if (profile.property(kRefusing).toBool()) return;
    profile.setProperty(kRefusing, true);
    QObject::connect(&profile, &QWebEngineProfile::downloadRequested, &profile,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });
}

}  // namespace

void setUpEnginePage(QWebEnginePage& page, QWebChannel& channel) {
    page.setWebChannel(&channel, QWebEngineScript::ApplicationWorld);

    QWebEngineScript relay;
    relay.setName(QStringLiteral("velnor-relay"));
    relay.setSourceCode(resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + "\n" +
                        resourceText(QStringLiteral(":/velnor/engine/engine_relay.js")));
    relay.setInjectionPoint(QWebEngineScript::DocumentReady);
    relay.setWorldId(QWebEngineScript::ApplicationWorld);
    relay.setRunsOnSubFrames(false);
    page.scripts().insert(relay);

    QWebEngineScript noPeers;
    noPeers.setName(QStringLiteral("velnor-no-peers"));
    noPeers.setSourceCode(resourceText(QStringLiteral(":/velnor/engine/engine_no_peers.js")));
    noPeers.setInjectionPoint(QWebEngineScript::DocumentCreation);
    noPeers.setWorldId(QWebEngineScript::MainWorld);
    noPeers.setRunsOnSubFrames(true);
    page.scripts().insert(noPeers);

    // A movie may ask for full screen or a window of its own; the program's window is
    // the player's, and only its own double-click handler changes it.
    page.settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    page.settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    QObject::connect(&page, &QWebEnginePage::fullScreenRequested, &page,
                     [](QWebEngineFullScreenRequest request) { request.reject(); });

    // Camera, microphone, screen, notifications, location, pointer lock: refused without
    // asking anyone (unanswered, a request would wait for ever); so are access to the
    // host's files and taking over a kind of link. The clipboard stays shut.
    QObject::connect(&page, &QWebEnginePage::featurePermissionRequested, &page,
                     [&page](const QUrl& origin, QWebEnginePage::Feature feature) {
                         page.setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
                     });
    QObject::connect(&page, &QWebEnginePage::fileSystemAccessRequested, &page,
                     [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    QObject::connect(&page, &QWebEnginePage::registerProtocolHandlerRequested, &page,
                     [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    page.settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    page.settings()->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    page.settings()->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    refuseDownloads(*page.profile());
    // Printing: the page's printRequested reaches no one, so window.print() prints nothing.
}

}  // namespace velnor::engine
