#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>

class QNetworkAccessManager;

namespace orvane {

// How long a drive request may take and how much it may read.
struct DriveHttpLimits
{
    // Longest wait between two packets.
    std::chrono::milliseconds idle{30'000};
    // Longest whole transfer.
    std::chrono::milliseconds transfer{60'000};
    qint64 maxBody = qint64(128) * 1024 * 1024;
};

// What came back: an HTTP answer (`transferred`), or why there was none.
struct DriveHttpAnswer
{
    bool transferred = false;
    // 0 when no HTTP answer arrived.
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    // Why the transfer failed; never holds a URL or a header value.
    QString error;

    bool isSuccess() const { return transferred && status >= 200 && status <= 299; }
};

// Sends one request on the GUI thread's manager and reads its answer whole. The body of any
// HTTP status is read; an answer longer than `maxBody`, a stall or an overlong transfer ends
// without one. Redirects stay on the request's own origin, so credentials in its headers go
// nowhere else. `verb` "GET" sends no body.
QCoro::Task<DriveHttpAnswer> sendDriveRequest(QNetworkAccessManager& manager, QNetworkRequest request,
                                              QByteArray verb, QByteArray body, DriveHttpLimits limits);

// Whether a text may go into a request header or body field as it is: no CR or LF.
bool isHeaderSafe(const QString& text);

// The path with each segment percent-encoded and its "/" kept, for appending to an address.
QByteArray encodedPath(const QString& path);

} // namespace orvane
