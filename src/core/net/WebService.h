#pragma once

#include <QNetworkAccessManager>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>

namespace orvane {

// Reads the title of a web page, to name a new site after its server's start page.
//
// Each instance has its own HTTP session on the thread that made it; its fetches resume on
// that thread. The instance must outlive the fetches it started.
class WebService
{
public:
    // A request fails when no data arrived for this long.
    static constexpr std::chrono::seconds defaultRequestTimeout{30};
    // At most this much of a page is read; the title is looked for in that part only, so a
    // huge or endless answer cannot use up memory.
    static constexpr qint64 maxPageBytes = 1024 * 1024;
    // A page that declares a length past this is refused before any of it is read; Qt holds
    // back what arrives ahead of the reader to about this much.
    static constexpr qint64 maxAnswerBytes = 4 * maxPageBytes;
    // The whole exchange of one page; past it the fetch fails as timed out.
    static constexpr std::chrono::seconds pageDeadline{60};
    // Longer titles are cut to this many user-visible characters: a site name has to fit a card.
    static constexpr qsizetype maxTitleLength = 200;

    explicit WebService(std::chrono::milliseconds requestTimeout = defaultRequestTimeout);
    virtual ~WebService() = default;
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // The page's text, from at most maxPageBytes of it, in the charset decodeHTMLPage picks.
    // Throws URLError: badURL when the text is no URL with a host, unsupportedURL for a scheme
    // other than http and https, timedOut when no data came within the time-out or the page
    // did not end within pageDeadline, dataLengthExceedsMaximum for a page that declares a
    // length past maxAnswerBytes, the transfer's error when it failed otherwise, and
    // badServerResponse for a status outside 2xx.
    virtual QCoro::Task<QString> fetchHTML(QString url);

    // titleOf the text that fetchHTML answers for the same address; its errors pass through.
    virtual QCoro::Task<QString> fetchTitle(QString url);

    // The first case-insensitive "<title>…</title>" of the page text, decoded, its white space
    // runs collapsed to one space and trimmed, control characters dropped and cut at
    // maxTitleLength; the empty text when the page has none.
    static QString titleOf(QStringView page);
    // Character references (named or numeric) replaced by their characters and markup reduced
    // to its text; a reference that cannot be decoded, and a "<" that starts no tag, stay as
    // written.
    static QString decodeHTMLEntities(QStringView text);

private:
    QNetworkAccessManager session_;
};

} // namespace orvane
