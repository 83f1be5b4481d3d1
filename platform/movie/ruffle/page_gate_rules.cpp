#include "platform/movie/ruffle/page_gate_rules.h"

#include <QList>
#include <QUrl>

namespace velnor::engine {
namespace {

QByteArray answer(const QByteArray& status) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

GateDecision refusal(const QByteArray& status) { return {GateDecision::Kind::Refuse, {}, 0, answer(status)}; }

// "host[:port]" (an IPv6 host in brackets) with nothing else: no user, path or query.
// The origin it names with `scheme`, or none.
std::optional<WebOrigin> originOfAuthority(const QByteArray& authority, const QString& scheme, bool portRequired) {
    if (authority.isEmpty() || authority.contains('@')) return std::nullopt;
    // Spaces, control bytes, path, query and fragment marks, backslashes and non-ASCII bytes are
    // refused before QUrl can reinterpret them.
    for (const char c : authority)
        if (c <= ' ' || c == '/' || c == '?' || c == '#' || c == '\\' || static_cast<unsigned char>(c) >= 0x7f)
            return std::nullopt;
    const QUrl url(scheme + "://" + QString::fromLatin1(authority), QUrl::StrictMode);
    // For CONNECT, "example.org:443" passes while "example.org" fails, since its port reads as -1.
    if (!url.isValid() || url.host().isEmpty() || (portRequired && url.port() < 0)) return std::nullopt;
    WebOrigin origin = originOf(url);
    // With no port named, `originOf` gives the scheme's default: "host" under http becomes port
    // 80. A port of 0 is refused.
    return origin.port > 0 && origin.port <= 65535 ? std::optional(origin) : std::nullopt;
}

// The head with its request line in origin form and asking the origin to close the
// connection after its answer; a client's own connection and proxy headers are dropped.
QByteArray forwardedHead(const QList<QByteArray>& headLines, const QByteArray& method, const QByteArray& pathAndQuery,
                         const QByteArray& version) {
    QByteArray out = method + ' ' + pathAndQuery + ' ' + version + "\r\n";
    // Starting at 1 skips the client's own request line; empty lines, including the split's
    // trailing piece, are dropped, and a single blank line ends the result.
    for (qsizetype i = 1; i < headLines.size(); ++i) {
        const QByteArray& line = headLines[i];
        if (line.isEmpty()) continue;
        // A line with no ':' is compared as a whole, since `left(-1)` keeps everything.
        const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
        if (name == "connection" || name == "proxy-connection" || name == "keep-alive" ||
            name == "proxy-authorization")
            continue;
        out += line + "\r\n";
    }
    return out + "Connection: close\r\n\r\n";
}

}  // namespace

GateDecision decideGateRequest(const QByteArray& head, const std::function<bool(const WebOrigin&)>& allowed) {
    // Splitting on '\n' and then trimming '\r' accepts both CRLF and bare LF lines.
    const QList<QByteArray> lines = head.split('\n');
    QList<QByteArray> headLines;
    for (const QByteArray& line : lines) headLines.append(line.endsWith('\r') ? line.chopped(1) : line);
    const QList<QByteArray> requestLine = headLines.value(0).split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.") || requestLine[0].isEmpty())
        return refusal("400 Bad Request");
    const QByteArray& method = requestLine[0];
    const QByteArray& target = requestLine[1];

    if (method == "CONNECT") {
        const auto origin = originOfAuthority(target, QStringLiteral("https"), true);
        if (!origin) return refusal("400 Bad Request");
        if (!allowed(*origin)) return refusal("403 Forbidden");
        return {GateDecision::Kind::Tunnel, origin->host, static_cast<quint16>(origin->port), {}};
    }

    constexpr QByteArrayView kHttp("http://");
    if (!target.toLower().startsWith(kHttp)) return refusal("400 Bad Request");
    QByteArray rest = target.mid(kHttp.size());
    if (const qsizetype fragment = rest.indexOf('#'); fragment >= 0) rest.truncate(fragment);
    qsizetype pathStart = rest.size();
    for (const char c : {'/', '?'})
        if (const qsizetype at = rest.indexOf(c); at >= 0 && at < pathStart) pathStart = at;
    const auto origin = originOfAuthority(rest.left(pathStart), QStringLiteral("http"), false);
    if (!origin) return refusal("400 Bad Request");
    if (!allowed(*origin)) return refusal("403 Forbidden");
    QByteArray pathAndQuery = rest.mid(pathStart);
    if (!pathAndQuery.startsWith('/')) pathAndQuery.prepend('/');
    return {GateDecision::Kind::Relay, origin->host, static_cast<quint16>(origin->port),
            forwardedHead(headLines, method, pathAndQuery, requestLine[2])};
}

QByteArray gateHeadTooLongAnswer() { return answer("431 Request Header Fields Too Large"); }

}  // namespace velnor::engine
