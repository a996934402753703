#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QSet>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <chrono>

class QNetworkAccessManager;

namespace orvane {

// The most entries one folder's listing holds, however many pages a server offers: what a TV
// box's list shows at ease, a few tens of megabytes with the records behind them.
inline constexpr qsizetype maxListedEntries = 20'000;

// How long a drive request may take and how much it may read.
struct DriveHttpLimits
{
    // Longest wait between two packets.
    std::chrono::milliseconds idle{30'000};
    // Longest whole transfer.
    std::chrono::milliseconds transfer{60'000};
    qint64 maxBody = qint64(128) * 1024 * 1024;
    // Longest page of a paged listing: a page is read whole and then parsed, which costs
    // several times its size. Far above what a page of the size a client asks for holds.
    qint64 maxPage = qint64(16) * 1024 * 1024;
    // Most of a listing given in one answer (WebDAV) that is read: what lies past it is not,
    // and the entries before it are the listing, cut short. Read whole, the answer is then
    // parsed, so it is held. Room for the entries of a full listing in a wordy server's XML.
    qint64 maxListing = qint64(32) * 1024 * 1024;
    // The most entries one folder's listing keeps (maxListedEntries; a test sets fewer).
    qsizetype maxEntries = maxListedEntries;

    // The bound of one page of a paged listing.
    qint64 pageBound() const { return std::min(maxBody, maxPage); }
    // The bytes of a listing in one answer that are read.
    qint64 listingBound() const { return std::min(maxBody, maxListing); }
};

// What came back: an HTTP answer (`transferred`), or why there was none.
struct DriveHttpAnswer
{
    bool transferred = false;
    // 0 when no HTTP answer arrived.
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    // The address that answered, after any redirects; empty when none did.
    QUrl url;
    // Why the transfer failed; never holds a URL or a header value.
    QString error;
    // The answer went past `maxBody` and was refused there.
    bool tooLarge = false;
    // The answer went past `maxBody` and was read up to it: `body` is its start (see
    // sendDriveRequest's `firstBytes`).
    bool cut = false;

    bool isSuccess() const { return transferred && status >= 200 && status <= 299; }
};

// Why a drive could not be read, in the words a viewer is told.
struct DriveFailure
{
    enum class Kind
    {
        credentials,  // the server refused the stored user name, password or token (401)
        noAccess,     // the credentials are good but not for this (403)
        notFound,     // nothing at the address asked for (404)
        serverFailed, // any other refusal, or an answer that does not read
        noAnswer,     // no answer: no connection, a time-out, an answer cut short
        tooLarge,     // an answer longer than the client takes
    };
    Kind kind = Kind::serverFailed;
    // The HTTP status or the service's own code of a refusal; 0 when there is none.
    int status = 0;

    // The failure of an answer that is no success.
    static DriveFailure of(const DriveHttpAnswer& answer);
    bool operator==(const DriveFailure&) const = default;
};

// How much of a folder a listing holds.
enum class DriveListExtent
{
    whole,
    // The folder holds more than is listed: the listing reached its cap, or the server did
    // not page as it was asked (a page longer than asked, a page or a next page seen before).
    cutShort,
    // A later page failed twice: the entries of the pages before it are listed.
    pageMissing,
};

// The names a paged listing has taken so far: each name once (a folder holds no two entries
// of one name, so a name seen again is a page the server repeated), up to the cap.
class ListedNames
{
public:
    explicit ListedNames(qsizetype cap = maxListedEntries)
        : cap_(cap)
    {}

    // Whether an entry of this name joins the listing: it was not listed yet and there is room.
    bool admit(const QString& name)
    {
        if (full() || names_.contains(name))
            return false;
        names_.insert(name);
        return true;
    }
    bool full() const { return names_.size() >= cap_; }

private:
    qsizetype cap_;
    QSet<QString> names_;
};

// Sends one request on the GUI thread's manager and reads its answer whole. The body of any
// HTTP status is read; an answer longer than `maxBody`, a stall or an overlong transfer ends
// without one, its connection closed at once. By default redirects stay on the request's own origin, so
// credentials in its headers go nowhere else. `verb` "GET" sends no body. With `firstBytes`,
// an answer longer than `maxBody` is still ended there, but as a transferred answer whose body
// is its first `maxBody` bytes, marked `cut`.
enum class DriveAnswerPast
{
    refused,
    firstBytes,
};
QCoro::Task<DriveHttpAnswer>
sendDriveRequest(QNetworkAccessManager& manager, QNetworkRequest request, QByteArray verb, QByteArray body,
                 DriveHttpLimits limits,
                 QNetworkRequest::RedirectPolicy redirects = QNetworkRequest::SameOriginRedirectPolicy,
                 DriveAnswerPast past = DriveAnswerPast::refused);

// Whether a drive client may send a request to `url`: https, or plain http on 127.0.0.0/8,
// ::1 and localhost when allowed (tests against a local server).
bool isAcceptedDriveAddress(const QUrl& url, bool allowPlainHttpOnLoopback);

// Whether a text may go into a request header or body field as it is: no CR or LF.
bool isHeaderSafe(const QString& text);

// The path with each segment percent-encoded and its "/" kept, for appending to an address.
QByteArray encodedPath(const QString& path);

} // namespace orvane
