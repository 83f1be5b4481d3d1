#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include "platform/movie/ruffle/engine_bridge.h"

// What a lesson in the engine's page can reach: the page's own scripts run next to the
// engine, which lets any movie run script there. The web channel and the relay that
// uses it live in the application's script world instead, which shares the page's
// document but none of its scripts.

namespace velnor::engine {
namespace {

QString resourceText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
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

    // A movie may ask for full screen or a window of its own; the program's window is
    // the player's, and only its own double-click handler changes it.
    page.settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    page.settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    QObject::connect(&page, &QWebEnginePage::fullScreenRequested, &page,
                     [](QWebEngineFullScreenRequest request) { request.reject(); });
}

}  // namespace velnor::engine
