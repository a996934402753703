#pragma once

#include <QNetworkAccessManager>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>

namespace orvane {

// Reads the title of a web page, to name a new site after its server's start page.
//
// Each instance has its own HTTP session on the thread that made it; fetchTitle resumes on
// that thread. The instance must outlive the fetches it started.
class WebService
{
public:
    // A request fails when no data arrived for this long.
    static constexpr std::chrono::seconds requestTimeout{30};
    // At most this much of a page is read; the title is looked for in that part only, so a
    // huge or endless answer cannot use up memory.
    static constexpr qint64 maxPageBytes = 1024 * 1024;

    WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // The text of the page's first title element, whitespace runs collapsed and HTML entities
    // decoded (an entity that cannot be decoded stays as written); the empty text when the page
    // has none. Throws URLError: badURL when the text is no URL with a host, unsupportedURL for
    // a scheme other than http and https, the transfer's error when it failed, and
    // badServerResponse for a status outside 2xx.
    QCoro::Task<QString> fetchTitle(QString url);

    // The first case-insensitive "<title>…</title>" of the page text, prepared as above.
    static QString titleOf(QStringView page);
    // Named and numeric character references decoded; anything else kept as written.
    static QString decodeEntities(QStringView text);

private:
    QNetworkAccessManager session_;
};

} // namespace orvane
