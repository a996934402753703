#pragma once

#include <QByteArray>
#include <QList>
#include <QUrlQuery>

#include <chrono>
#include <utility>

namespace orvane::test {

// Header fields in the order they travel, names spelled as written.
using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// The value of the first field named `name` (compared without case); empty when absent.
QByteArray headerValue(const HttpHeaders& headers, QByteArrayView name);
bool hasHeader(const HttpHeaders& headers, QByteArrayView name);

// One request exactly as a client sent it to the fixture server.
struct HttpRequest
{
    QByteArray method;
    QByteArray target;  // the request target as sent, e.g. "/a%20b?x=1"
    QByteArray path;    // the target before '?', still percent-encoded
    QByteArray query;   // the target after '?', without it; empty when there is none
    QByteArray version; // "HTTP/1.1"
    HttpHeaders headers;
    QByteArray rawHead; // request line and header lines up to and including the blank line
    QByteArray body;    // decoded when it came chunked
    int connection = 0; // serial number of the TCP connection that carried it, from 1

    QByteArray header(QByteArrayView name) const { return headerValue(headers, name); }
    bool hasHeader(QByteArrayView name) const { return orvane::test::hasHeader(headers, name); }
    QUrlQuery urlQuery() const { return QUrlQuery(QString::fromUtf8(query)); }
};

// What the fixture server answers, and how.
struct HttpResponse
{
    int status = 200;
    QByteArray reason; // empty: the usual phrase for the status
    // Sent in this order. Content-Length is added when missing; a Content-Length that
    // differs from the body is sent as given and the connection closed after the body,
    // which makes a truncated answer.
    HttpHeaders headers;
    QByteArray body;

    std::chrono::milliseconds delay{0}; // wait before answering
    bool stall = false; // never answer: hold the connection until the client leaves or the server stops
    // Close the connection without a single byte of answer. QNetworkAccessManager sends an
    // idempotent request once more after that, so such a request is usually recorded twice.
    bool drop = false;

    // When not empty, the body goes out with chunked transfer coding, one chunk per
    // entry with chunkDelay before each one after the first; `body` is then unused.
    QList<QByteArray> chunks;
    std::chrono::milliseconds chunkDelay{0};

    HttpResponse& withHeader(QByteArray name, QByteArray value)
    {
        headers.emplaceBack(std::move(name), std::move(value));
        return *this;
    }

    static HttpResponse make(int status, QByteArray body = {}, QByteArray contentType = "text/plain");
    static HttpResponse json(QByteArray body, int status = 200);
    static HttpResponse notFound() { return make(404, "not found"); }
    static HttpResponse dropped();
    static HttpResponse stalled();

    // Answers GET and HEAD for `data` with byte ranges: 206 with Content-Range for one
    // satisfiable range, 416 for an unsatisfiable one, 200 for none, a malformed one or
    // several (which a server may ignore).
    static HttpResponse ranged(const HttpRequest& request, const QByteArray& data, QByteArray contentType);
};

QByteArray reasonPhrase(int status);

} // namespace orvane::test
