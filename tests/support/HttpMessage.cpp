/*
 * Finds header fields, builds canned responses and maps status codes to reason phrases. The
 * builders start from a default response and set only what differs, so status stays 200 where none
 * is given. For ranged answers the Range header passes through a parser whose result decides
 * between the whole data, one slice, or a refusal. Header names are compared without case
 * throughout.
 */
#include "support/HttpMessage.h"

#include <optional>

namespace orvane::test {

namespace {

// Both ends are inclusive, so a range covers last - first + 1 bytes; first > last marks one that
// cannot be satisfied.
struct ByteRange
{
    qint64 first = 0;
    qint64 last = 0;
};

// nullopt: ignore the header and send everything. A range with first > last: unsatisfiable.
std::optional<ByteRange> parseRange(QByteArray value, qint64 size)
{
    value = value.trimmed();
    // A comma means several ranges, which are not served in parts: the header is ignored and the
    // whole data goes out.
    if (!value.toLower().startsWith("bytes=") || value.contains(','))
        return std::nullopt;
    const QByteArray rangeText = value.mid(6).trimmed();
    const qsizetype dash = rangeText.indexOf('-');
    if (dash < 0)
        return std::nullopt;
    const QByteArray firstText = rangeText.left(dash).trimmed();
    const QByteArray lastText = rangeText.mid(dash + 1).trimmed();
    bool ok = false;
    // Suffix form, counting from the end: "bytes=-20" of 50 bytes gives 30 to 49. A suffix longer
    // than the data is clamped at 0, so "bytes=-80" gives 0 to 49.
    if (firstText.isEmpty()) {
        const qint64 suffix = lastText.toLongLong(&ok);
        if (!ok || suffix < 0)
            return std::nullopt;
        if (suffix == 0 || size == 0)
            return ByteRange{1, 0};
        return ByteRange{qMax<qint64>(0, size - suffix), size - 1};
    }
    const qint64 first = firstText.toLongLong(&ok);
    if (!ok || first < 0)
        return std::nullopt;
    qint64 last = size - 1;
    if (!lastText.isEmpty()) {
        // An explicit end before the start is malformed and must be caught before the size check:
        // for 50 bytes, "bytes=60-55" is ignored, while "bytes=60-70" is unsatisfiable.
        last = lastText.toLongLong(&ok);
        if (!ok || last < first)
            return std::nullopt;
    }
    if (first >= size)
        return ByteRange{1, 0};
    // An end past the data is cut to the last byte: "bytes=40-99" of 50 bytes gives 40 to 49.
    return ByteRange{first, qMin(last, size - 1)};
}

} // namespace

// An empty result can also be a field sent with an empty value; hasHeader tells the two apart.
QByteArray headerValue(const HttpHeaders& headers, QByteArrayView name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool hasHeader(const HttpHeaders& headers, QByteArrayView name)
{
    for (const auto& field : headers) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

HttpResponse HttpResponse::make(int status, QByteArray body, QByteArray contentType)
{
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    // An empty type leaves the header out altogether, which the 416 answer relies on.
    if (!contentType.isEmpty())
        response.withHeader("Content-Type", std::move(contentType));
    return response;
}

HttpResponse HttpResponse::json(QByteArray body, int status)
{
    return make(status, std::move(body), "application/json");
}

HttpResponse HttpResponse::dropped()
{
    HttpResponse response;
    response.drop = true;
    return response;
}

HttpResponse HttpResponse::stalled()
{
    HttpResponse response;
    response.stall = true;
    return response;
}

HttpResponse HttpResponse::ranged(const HttpRequest& request, const QByteArray& data, QByteArray contentType)
{
    const qint64 size = data.size();
    const std::optional<ByteRange> range =
        request.hasHeader("Range") ? parseRange(request.header("Range"), size) : std::nullopt;
    if (!range) {
        HttpResponse response = make(200, data, std::move(contentType));
        response.withHeader("Accept-Ranges", "bytes");
        return response;
    }
    if (range->first > range->last) {
        HttpResponse response = make(416, {}, {});
        response.withHeader("Content-Range", "bytes */" + QByteArray::number(size));
        return response;
    }
    // Inclusive ends need the + 1: 10 to 19 is a slice of 10 bytes.
    HttpResponse response = make(206, data.mid(range->first, range->last - range->first + 1), contentType);
    response.withHeader("Accept-Ranges", "bytes");
    response.withHeader("Content-Range", "bytes " + QByteArray::number(range->first) + '-' +
                                             QByteArray::number(range->last) + '/' +
                                             QByteArray::number(size));
    return response;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 207:
        return "Multi-Status";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 416:
        return "Range Not Satisfiable";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        // A code without an entry, such as 418, still gets a non-empty phrase.
        return "Status";
    }
}

} // namespace orvane::test
