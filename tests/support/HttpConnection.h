#pragma once

#include "support/HttpMessage.h"
#include "support/UniqueFd.h"

#include <chrono>
#include <functional>
#include <optional>

namespace orvane::test {

// Serves one accepted socket of the fixture server on the calling thread: reads each
// request (Content-Length or chunked body), asks `answer` for the response and writes it,
// keeping the connection alive between requests. Every wait also watches the server's
// stop descriptor, so a stopping server never waits on a connection.
class HttpConnection
{
public:
    using Answer = std::function<HttpResponse(const HttpRequest&)>;

    HttpConnection(UniqueFd socket, int serial, int stopFd, Answer answer);

    void run();

private:
    enum class Wake
    {
        Ready,
        TimedOut,
        Stopped,
        ClientGone
    };

    Wake waitFor(short events, int timeoutMs) const;
    bool readMore();
    bool fill(qsizetype size);
    std::optional<QByteArray> takeLine();
    std::optional<HttpRequest> readRequest();
    bool readChunkedBody(QByteArray& body);
    bool sendAll(QByteArrayView data);
    // True when the time passed; false when the server stopped or the client left first.
    // A negative duration waits for one of those only.
    bool pause(std::chrono::milliseconds duration);
    // False when the connection ends after this answer.
    bool respond(const HttpRequest& request, const HttpResponse& response);
    bool sendChunks(const HttpResponse& response);

    UniqueFd socket_;
    int serial_;
    int stopFd_;
    Answer answer_;
    QByteArray buffer_;
};

} // namespace orvane::test
