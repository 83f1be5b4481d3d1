#pragma once
// Web origins (scheme, host, port) and the origins that the engine pages of this
// process may reach at present: each page's request filter adds what it allows while it
// allows it, and the page gate (page_gate.h), which sees the connections the filters
// cannot, lets through only these. One list, so that the two never disagree.
#include <QString>
#include <QUrl>

namespace velnor::engine {

struct WebOrigin {
    QString scheme;  // lower case
    QString host;    // lower case, as QUrl gives it (an IPv6 address without brackets)
    int port = -1;   // the scheme's default port when the address names none
    bool operator==(const WebOrigin&) const = default;
};

WebOrigin originOf(const QUrl& url);

// Process-wide and safe to use from any thread. An origin added twice (two pages that
// allow it) stays until it has been removed twice.
namespace reachable_origins {
void add(const WebOrigin& origin);
void remove(const WebOrigin& origin);
bool contains(const WebOrigin& origin);
}  // namespace reachable_origins

}  // namespace velnor::engine
