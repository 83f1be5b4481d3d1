// The page gate: the proxy every connection of the engine's pages goes through. It lets
// a request through to an allowed origin only, and nothing a client sends holds it.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include "platform/movie/ruffle/page_gate.h"
#include "platform/movie/ruffle/page_gate_rules.h"
#include "tests/platform/movie_engine/half_sent_requests.h"
#include "tests/platform/movie_engine/loopback_exchange.h"

namespace velnor::engine {
namespace {

using testing::ask;
using testing::waitFor;

bool inList(const QList<WebOrigin>& list, const WebOrigin& origin) { return list.contains(origin); }

TEST(PageGateRules, RelaysAndTunnelsOnlyToAllowedOrigins) {
    const QList<WebOrigin> allowed = {
        {"http", "127.0.0.1", 40000},
        {"http", "lessons.example.com", 80},
        {"https", "lessons.example.com", 443},
    };
    struct Case {
        const char* requestLine;
        const char* outcome;  // "relay host:port", "tunnel host:port" or the refusal's status line
    };
    const Case cases[] = {
        {"GET http://127.0.0.1:40000/p/engine.html HTTP/1.1", "relay 127.0.0.1:40000"},
        {"HEAD http://127.0.0.1:40000/p/engine.html HTTP/1.1", "relay 127.0.0.1:40000"},
        {"GET http://LESSONS.example.com/sz/a.txt HTTP/1.1", "relay lessons.example.com:80"},
        {"GET http://lessons.example.com:80?x=1 HTTP/1.1", "relay lessons.example.com:80"},
        {"CONNECT lessons.example.com:443 HTTP/1.1", "tunnel lessons.example.com:443"},
        // Another port, host or scheme of an allowed origin.
        {"GET http://127.0.0.1:40001/ HTTP/1.1", "HTTP/1.1 403 Forbidden"},
        {"GET http://localhost:40000/ HTTP/1.1", "HTTP/1.1 403 Forbidden"},
        {"GET http://127.0.0.2:40000/ HTTP/1.1", "HTTP/1.1 403 Forbidden"},
        {"GET http://lessons.example.com:8080/ HTTP/1.1", "HTTP/1.1 403 Forbidden"},
        {"GET http://[::1]:40000/ HTTP/1.1", "HTTP/1.1 403 Forbidden"},
        // A tunnel goes to a secure origin only: never to the program's plain server.
        {"CONNECT 127.0.0.1:40000 HTTP/1.1", "HTTP/1.1 403 Forbidden"},
        {"CONNECT lessons.example.com:80 HTTP/1.1", "HTTP/1.1 403 Forbidden"},
        {"CONNECT 10.9.8.7:3478 HTTP/1.1", "HTTP/1.1 403 Forbidden"},
        // Not a request to a proxy, or not one to trust.
        {"GET http://u:p@lessons.example.com/ HTTP/1.1", "HTTP/1.1 400 Bad Request"},
        {"GET http://127.0.0.1:40000@10.9.8.7/ HTTP/1.1", "HTTP/1.1 400 Bad Request"},
        {"GET https://lessons.example.com/ HTTP/1.1", "HTTP/1.1 400 Bad Request"},
        {"GET /p/engine.html HTTP/1.1", "HTTP/1.1 400 Bad Request"},
        {"CONNECT lessons.example.com HTTP/1.1", "HTTP/1.1 400 Bad Request"},
        {"CONNECT lessons.example.com:443/x HTTP/1.1", "HTTP/1.1 400 Bad Request"},
        {"CONNECT lessons.example.com:99999 HTTP/1.1", "HTTP/1.1 400 Bad Request"},
        {"GET http://127.0.0.1:40000/ HTTP/2.0", "HTTP/1.1 400 Bad Request"},
        {"GET  http://127.0.0.1:40000/ HTTP/1.1", "HTTP/1.1 400 Bad Request"},
        {"garbage", "HTTP/1.1 400 Bad Request"},
        {"", "HTTP/1.1 400 Bad Request"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requestLine);
        const QByteArray head = QByteArray(c.requestLine) + "\r\nHost: x\r\n\r\n";
        const GateDecision d = decideGateRequest(head, [&](const WebOrigin& o) { return inList(allowed, o); });
        const QString where = d.host + ":" + QString::number(d.port);
        const QString outcome = d.kind == GateDecision::Kind::Relay    ? "relay " + where
                                : d.kind == GateDecision::Kind::Tunnel ? "tunnel " + where
                                                                       : QString::fromLatin1(d.bytes.left(d.bytes.indexOf("\r\n")));
        EXPECT_EQ(outcome.toStdString(), c.outcome);
        if (d.kind == GateDecision::Kind::Refuse) {
            EXPECT_TRUE(d.bytes.contains("\r\nConnection: close\r\n"));
        }
    }
}

TEST(PageGateRules, ARelayedHeadIsInOriginFormForOneRequest) {
    const QByteArray head =
        "POST http://127.0.0.1:40000/p/x.txt?a=1#part HTTP/1.1\r\nHost: 127.0.0.1:40000\r\n"
        "Proxy-Connection: keep-alive\r\nConnection: keep-alive\r\nKeep-Alive: 300\r\nProxy-Authorization: Basic eA==\r\n"
        "Content-Length: 3\r\nAccept: */*\r\n\r\n";
    const GateDecision d = decideGateRequest(head, [](const WebOrigin&) { return true; });
    ASSERT_EQ(d.kind, GateDecision::Kind::Relay);
    EXPECT_EQ(d.bytes.toStdString(),
              "POST /p/x.txt?a=1 HTTP/1.1\r\nHost: 127.0.0.1:40000\r\nContent-Length: 3\r\nAccept: */*\r\n"
              "Connection: close\r\n\r\n");
}

// A server of the test's own: it keeps all it hears, answers a request head with
// `answer` and closes, or, as an echo, sends back whatever comes.
class Destination {
public:
    explicit Destination(QByteArray answer = {}) : answer_(std::move(answer)) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections_;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray data = socket->readAll();
                    heard_ += data;
                    if (answer_.isEmpty()) return void(socket->write("echo:" + data));
                    if (heard_.contains("\r\n\r\n")) {
                        socket->write(answer_);
                        socket->disconnectFromHost();
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    const QByteArray& heard() const { return heard_; }
    int connections() const { return connections_; }

private:
    QByteArray answer_;
    QTcpServer server_;
    QByteArray heard_;
    int connections_ = 0;
};

WebOrigin loopback(const char* scheme, quint16 port) { return {scheme, "127.0.0.1", port}; }

TEST(PageGate, RelaysToAnAllowedOriginAndNothingElsewhere) {
    Destination allowedSite("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nlesson");
    Destination otherPort("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nleaked");
    PageGate gate([&](const WebOrigin& o) { return o == loopback("http", allowedSite.port()); });
    ASSERT_TRUE(gate.isListening());

    const QByteArray site = "127.0.0.1:" + QByteArray::number(allowedSite.port());
    const testing::Answer relayed =
        ask(gate.port(), "GET http://" + site + "/sz/a.txt HTTP/1.1\r\nHost: " + site + "\r\nProxy-Connection: keep-alive\r\n\r\n");
    EXPECT_EQ(relayed.statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(relayed.body, "lesson");
    EXPECT_EQ(allowedSite.heard(), "GET /sz/a.txt HTTP/1.1\r\nHost: " + site + "\r\nConnection: close\r\n\r\n");

    const QByteArray other = "127.0.0.1:" + QByteArray::number(otherPort.port());
    EXPECT_EQ(ask(gate.port(), "GET http://" + other + "/ HTTP/1.1\r\nHost: " + other + "\r\n\r\n").statusLine,
              "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(ask(gate.port(), "CONNECT " + other + " HTTP/1.1\r\n\r\n").statusLine, "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(ask(gate.port(), "CONNECT " + site + " HTTP/1.1\r\n\r\n").statusLine, "HTTP/1.1 403 Forbidden");
    testing::waitFor([] { return false; }, 200);
    EXPECT_EQ(otherPort.connections(), 0);
    EXPECT_EQ(allowedSite.connections(), 1);
}

TEST(PageGate, TunnelsToAnAllowedSecureOriginBothWays) {
    Destination echo;
    PageGate gate([&](const WebOrigin& o) { return o == loopback("https", echo.port()); });
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, gate.port());
    ASSERT_TRUE(client.waitForConnected(5000));
    // What the client sends right after its head waits for the tunnel and goes through it.
    client.write("CONNECT 127.0.0.1:" + QByteArray::number(echo.port()) + " HTTP/1.1\r\n\r\nhello");
    QByteArray received;
    EXPECT_TRUE(waitFor([&] {
        received += client.readAll();
        return received.endsWith("echo:hello");
    })) << received.toStdString();
    EXPECT_TRUE(received.startsWith("HTTP/1.1 200 Connection Established\r\n\r\n")) << received.toStdString();
    EXPECT_EQ(echo.heard(), "hello");
}

TEST(PageGate, AnUnreachableAllowedOriginIsABadGateway) {
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        closedPort = probe.serverPort();
    }
    PageGate gate([](const WebOrigin&) { return true; });
    const QByteArray to = "127.0.0.1:" + QByteArray::number(closedPort);
    EXPECT_EQ(ask(gate.port(), "GET http://" + to + "/ HTTP/1.1\r\nHost: " + to + "\r\n\r\n").statusLine,
              "HTTP/1.1 502 Bad Gateway");
}

// Clients that send half a head, an endless head, or nothing at all: each is closed (an
// endless head with an answer that says why), and a client that asks at once while every
// place is taken is still relayed.
TEST(PageGate, ClientsThatNeverFinishTheirHeadAreClosedAndKeepNoOneOut) {
    const LoopbackBounds bounds{.maxClients = 16, .headTimeMs = 1000, .sendTimeMs = 60000};
    Destination site("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    PageGate gate([&](const WebOrigin& o) { return o == loopback("http", site.port()); }, bounds);

    EXPECT_EQ(ask(gate.port(), "GET http://127.0.0.1:1/" + QByteArray(64 * 1024, 'a')).statusLine,
              "HTTP/1.1 431 Request Header Fields Too Large");

    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, gate.port());
    ASSERT_TRUE(silent.waitForConnected(5000));
    testing::HalfSentRequests halfSent(gate.port(), 10 * bounds.maxClients);
    ASSERT_TRUE(waitFor([&] { return halfSent.connected == 10 * bounds.maxClients; }));
    const QByteArray to = "127.0.0.1:" + QByteArray::number(site.port());
    const testing::Answer ok = ask(gate.port(), "GET http://" + to + "/ HTTP/1.1\r\nHost: " + to + "\r\n\r\n");
    EXPECT_EQ(ok.statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(ok.body, "ok");
    EXPECT_TRUE(waitFor([&] { return halfSent.closedByServer == halfSent.connected; }))
        << halfSent.closedByServer << " of " << halfSent.connected << " closed";
    EXPECT_TRUE(waitFor([&] {
        silent.waitForReadyRead(5);
        return silent.state() == QAbstractSocket::UnconnectedState;
    })) << "a client that never sends is closed";
    EXPECT_EQ(site.connections(), 1);
}

}  // namespace
}  // namespace velnor::engine
