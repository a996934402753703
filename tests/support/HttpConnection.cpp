/*
 * Plays the server side of one HTTP/1 connection, answering its requests in turn. run reads a
 * request, passes it to the answer callback and writes the response, until reading fails or
 * respond says the connection is finished. Received bytes collect in buffer_, and each parsing
 * step removes just what it used, so the start of a following request stays there for the next
 * round. Waits go through waitFor, which watches the stop descriptor beside the socket so that a
 * blocked connection can be ended from outside.
 */
#include "support/HttpConnection.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace orvane::test {

namespace {

// Tested only while a line or head still lacks its ending, so it bounds endless input and not
// bodies.
constexpr qsizetype maxHeadSize = 64 * 1024;

// HTTP/1.0 closes unless keep-alive is asked for; other versions stay open unless close is.
bool wantsClose(const HttpRequest& request)
{
    const QByteArray connection = request.header("Connection").toLower();
    if (request.version == "HTTP/1.0")
        return !connection.contains("keep-alive");
    return connection.contains("close");
}

} // namespace

HttpConnection::HttpConnection(UniqueFd socket, int serial, int stopFd, Answer answer)
    : socket_(std::move(socket))
    , serial_(serial)
    , stopFd_(stopFd)
    , answer_(std::move(answer))
{}

void HttpConnection::run()
{
    for (;;) {
        const std::optional<HttpRequest> request = readRequest();
        if (!request || !respond(*request, answer_(*request)))
            return;
    }
}

// The order of the checks sets the priority: a stop wins over everything, then the timeout, then
// the wanted event, then a hang-up. A poll failure counts as a stop.
HttpConnection::Wake HttpConnection::waitFor(short events, int timeoutMs) const
{
    // POLLRDHUP makes a client that closed its sending side visible even when no readable data is
    // being waited for, as in pause.
    pollfd fds[2] = {{socket_.get(), short(events | POLLRDHUP), 0}, {stopFd_, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(fds, 2, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || fds[1].revents != 0)
            return Wake::Stopped;
        if (ready == 0)
            return Wake::TimedOut;
        if (fds[0].revents & events)
            return Wake::Ready; // readable data comes before a hang-up
        return Wake::ClientGone;
    }
}

bool HttpConnection::readMore()
{
    if (waitFor(POLLIN, -1) != Wake::Ready)
        return false;
    char chunk[16 * 1024];
    for (;;) {
        const ssize_t got = ::recv(socket_.get(), chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buffer_.append(chunk, got);
        return true;
    }
}

// Waits until the buffer holds at least this many bytes but removes none; the caller takes them
// out.
bool HttpConnection::fill(qsizetype size)
{
    while (buffer_.size() < size) {
        if (!readMore())
            return false;
    }
    return true;
}

std::optional<QByteArray> HttpConnection::takeLine()
{
    qsizetype end;
    while ((end = buffer_.indexOf("\r\n")) < 0) {
        if (buffer_.size() > maxHeadSize || !readMore())
            return std::nullopt;
    }
    QByteArray line = buffer_.left(end);
    buffer_.remove(0, end + 2);
    return line;
}

std::optional<HttpRequest> HttpConnection::readRequest()
{
    qsizetype headEnd;
    while ((headEnd = buffer_.indexOf("\r\n\r\n")) < 0) {
        if (buffer_.size() > maxHeadSize || !readMore())
            return std::nullopt;
    }
    HttpRequest request;
    request.connection = serial_;
    request.rawHead = buffer_.left(headEnd + 4);
    buffer_.remove(0, headEnd + 4);

    // Dropping the final four bytes first keeps the blank line from turning into empty header
    // entries.
    QList<QByteArray> lines = request.rawHead.chopped(4).split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    const QList<QByteArray> requestLine = lines.takeFirst().split(' ');
    if (requestLine.size() != 3)
        return std::nullopt;
    request.method = requestLine[0];
    request.target = requestLine[1];
    request.version = requestLine[2];
    // For "/a?x=1" the path is "/a" and the query "x=1"; target keeps the whole text.
    const qsizetype question = request.target.indexOf('?');
    request.path = question < 0 ? request.target : request.target.left(question);
    request.query = question < 0 ? QByteArray() : request.target.mid(question + 1);
    for (const QByteArray& line : std::as_const(lines)) {
        const qsizetype colon = line.indexOf(':');
        // Lines with no colon, or with nothing before it, are skipped without failing the request.
        if (colon > 0)
            request.headers.emplaceBack(line.left(colon), line.mid(colon + 1).trimmed());
    }

    // Such a client may hold its body back until it sees this interim answer, so it must go out
    // before the body is read.
    if (request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0 &&
        !sendAll("HTTP/1.1 100 Continue\r\n\r\n"))
        return std::nullopt;
    // Chunked framing takes precedence over a Content-Length. With neither, the body is empty and
    // whatever follows is read as the next request.
    if (request.header("Transfer-Encoding").toLower().contains("chunked")) {
        if (!readChunkedBody(request.body))
            return std::nullopt;
    } else if (request.hasHeader("Content-Length")) {
        bool ok = false;
        const qsizetype length = request.header("Content-Length").toLongLong(&ok);
        if (!ok || length < 0 || !fill(length))
            return std::nullopt;
        request.body = buffer_.left(length);
        buffer_.remove(0, length);
    }
    return request;
}

bool HttpConnection::readChunkedBody(QByteArray& body)
{
    for (;;) {
        const std::optional<QByteArray> sizeLine = takeLine();
        if (!sizeLine)
            return false;
        bool ok = false;
        // Sizes are hexadecimal and may carry an extension after a semicolon: "1a;x=y" gives 26.
        const qsizetype size = sizeLine->split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
            return false;
        if (size == 0)
            break;
        // The two extra bytes are the line break after the chunk's data; they leave the buffer
        // with it so that the next size line comes first.
        if (!fill(size + 2))
            return false;
        body.append(buffer_.left(size));
        buffer_.remove(0, size + 2);
    }
    // Trailer fields end with an empty line.
    for (;;) {
        // Trailers are read and discarded; left in the buffer, they would be taken for the next
        // request's head.
        const std::optional<QByteArray> trailer = takeLine();
        if (!trailer)
            return false;
        if (trailer->isEmpty())
            return true;
    }
}

bool HttpConnection::sendAll(QByteArrayView data)
{
    while (!data.isEmpty()) {
        const ssize_t sent = ::send(socket_.get(), data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (waitFor(POLLOUT, -1) != Wake::Ready)
                return false;
            continue;
        }
        if (sent <= 0)
            return false;
        // send may accept only part of the data, so the view moves past what went out and the loop
        // continues.
        data = data.sliced(sent);
    }
    return true;
}

bool HttpConnection::pause(std::chrono::milliseconds duration)
{
    // Waiting for no event: only the end of the server or of the client wakes it early.
    const int timeout = duration.count() < 0 ? -1 : int(duration.count());
    // True only when the full time passed; a negative duration waits without limit and so cannot
    // return true.
    return waitFor(0, timeout) == Wake::TimedOut;
}

// Returns whether the connection can take another request, so false covers a planned close as well
// as a failure.
bool HttpConnection::respond(const HttpRequest& request, const HttpResponse& response)
{
    if (response.delay.count() > 0 && !pause(response.delay))
        return false;
    if (response.stall) {
        // Nothing is sent, and the client sees an open, silent connection until it leaves or the
        // server stops.
        pause(std::chrono::milliseconds(-1));
        return false;
    }
    if (response.drop)
        return false;

    const bool chunked = !response.chunks.isEmpty();
    // These cases end at the head by HTTP's rules; body bytes sent anyway would be read as the
    // start of the next response.
    const bool hasBody = request.method != "HEAD" && response.status >= 200 && response.status != 204 &&
                         response.status != 304;
    HttpHeaders headers = response.headers;
    bool keepAlive = !wantsClose(request) && !headerValue(headers, "Connection").toLower().contains("close");
    if (chunked && !hasHeader(headers, "Transfer-Encoding"))
        headers.emplaceBack("Transfer-Encoding", "chunked");
    // A HEAD answer still announces the length its body would have. Headers set by the response
    // itself are left alone, which lets a test send a wrong length.
    if (!chunked && !hasHeader(headers, "Content-Length") && response.status != 204 && response.status != 304)
        headers.emplaceBack("Content-Length", QByteArray::number(response.body.size()));
    // After a deliberately wrong length the client cannot find where the next answer starts.
    if (!chunked && hasBody &&
        headerValue(headers, "Content-Length") != QByteArray::number(response.body.size()))
        keepAlive = false;
    if (!keepAlive && !hasHeader(headers, "Connection"))
        headers.emplaceBack("Connection", "close");

    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                      (response.reason.isEmpty() ? reasonPhrase(response.status) : response.reason) + "\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    head += "\r\n";
    if (!chunked && hasBody)
        head += response.body;
    if (!chunked)
        return sendAll(head) && keepAlive;
    return sendAll(head) && (!hasBody || sendChunks(response)) && keepAlive;
}

bool HttpConnection::sendChunks(const HttpResponse& response)
{
    for (qsizetype i = 0; i < response.chunks.size(); ++i) {
        const QByteArray& chunk = response.chunks[i];
        if (i > 0 && response.chunkDelay.count() > 0 && !pause(response.chunkDelay))
            return false;
        // An empty chunk is skipped because a size of 0 would end the body early, though its delay
        // still applies. A 26-byte chunk goes out under the size line "1a".
        if (!chunk.isEmpty() && !sendAll(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n"))
            return false;
    }
    // The zero-size chunk and the empty line after it mark the end, so the connection can be used
    // again.
    return sendAll("0\r\n\r\n");
}

} // namespace orvane::test
