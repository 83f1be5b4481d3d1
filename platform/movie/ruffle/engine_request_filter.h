#pragma once
// What an engine page may ask the network for: the program's own loopback server (its
// exact origin: not another port of 127.0.0.1) and, while the page has a lesson from the
// web, the site that lesson came from (its relative loads go there). Everything else is
// refused. Every request a page makes passes here: fetches, pictures, style sheets,
// WebSockets, beacons, event streams. WebRTC does not: see engine_page_setup.cpp and
// the page gate (page_gate.h), which lets through only what the live filters allow.
#include <optional>

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

#include "platform/movie/ruffle/page_origins.h"

namespace velnor::engine {

class PageRequestFilter final : public QWebEngineUrlRequestInterceptor {
public:
    // `ownAddress`: an address on the program's loopback server.
    PageRequestFilter(QObject* parent, const QUrl& ownAddress);
    ~PageRequestFilter() override;
    PageRequestFilter(const PageRequestFilter&) = delete;
    PageRequestFilter& operator=(const PageRequestFilter&) = delete;

    // Lets the page reach the site of `lessonAddress` too (scheme, host and port), in
    // place of the site of any lesson before; an address not on the web: none.
    void setLessonSite(const QUrl& lessonAddress);
    bool allows(const QUrl& url) const;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    // What it allows is also on the process's list of reachable origins while it lives.
    WebOrigin own_;
    std::optional<WebOrigin> lessonSite_;
};

}  // namespace velnor::engine
