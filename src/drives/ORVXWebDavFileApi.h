#pragma once

#include "drives/DAVResponse.h"
#include "drives/DriveHttp.h"
#include "drives/ORVXFile.h"
#include "drives/ORVXFileProvider.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// The client of one WebDAV share: checks that it answers, lists a folder with PROPFIND and
// gives a file's play link. Made and used on the GUI thread; its own network manager runs
// the requests and its operations keep it alive until they end.
//
// Play links carry no credentials: link() answers the file's address, and playHeaders() the
// Basic Authorization header for an address on the share's own scheme, host and port.
class ORVXWebDavFileApi : public std::enable_shared_from_this<ORVXWebDavFileApi>
{
public:
    static const QByteArray propfindBody;

    // Every "/" at the start and end of `serverUrl` is dropped.
    ORVXWebDavFileApi(const QString& serverUrl, QString username, QString password,
                      DriveHttpLimits limits = {});

    const QString& serverUrl() const { return serverUrl_; }
    const QString& username() const { return username_; }

    // "Authorization", "User-Agent", "Accept" and "Content-Type"; nothing when the user name
    // or password holds a line break, which no request may carry.
    std::optional<QMap<QByteArray, QByteArray>> headers() const;

    // True when the root answers PROPFIND (Depth 0) with a 2xx status.
    QCoro::Task<bool> testConnection();
    // testConnection(), saying why it failed; nothing when it succeeded.
    QCoro::Task<std::optional<DriveFailure>> checkConnection();
    // The folder's entries (no ".." entry), or why there are none: the request cannot be made
    // or fails, the answer is outside 2xx or does not read. At most `maxEntries` entries, each
    // name once, from the first `listingBound()` bytes of the answer: a folder that holds more
    // is listed cut short (too large when those bytes hold no whole entry).
    QCoro::Task<DriveListing> listFolder(QString path);
    // listFolder()'s entries; nothing when it failed.
    QCoro::Task<std::optional<QList<ORVXFile>>> listFiles(QString path);
    // The file's address; a ".strm" file's is followed to the network stream it names.
    QCoro::Task<std::optional<QString>> link(ORVXFile file);
    // The Authorization header for `link` when it is on the share's own origin.
    QMap<QByteArray, QByteArray> playHeaders(const QString& link) const;

    // Makes a client for one connection test.
    static QCoro::Task<bool> login(QString server, QString username, QString password);
    // The same, saying why the test failed; nothing when it succeeded.
    static QCoro::Task<std::optional<DriveFailure>> check(QString server, QString username, QString password);
    // The same for callers with a completion; it runs once, on the GUI thread.
    static void loginWithServer(const QString& server, const QString& username, const QString& password,
                                std::function<void(bool answered)> completion);

    // The request address of a path: the server address, then the path with a leading "/"
    // and each segment percent-encoded. Nothing when that is no http(s) address.
    std::optional<QUrl> requestUrl(const QString& path) const;

    // The entries of a listed folder from the multistatus responses, the folder's own first:
    // each name once, up to `cap` of them.
    static QList<ORVXFile> entries(const QString& path, const QList<DAVResponse>& responses,
                                   qsizetype cap = maxListedEntries);

private:
    QCoro::Task<std::optional<QString>> followStrm(QUrl url);
    QNetworkRequest makeRequest(const QUrl& url, const QMap<QByteArray, QByteArray>& headers) const;

    QString serverUrl_;
    QString username_;
    QString password_;
    DriveHttpLimits limits_;
    QNetworkAccessManager manager_;
};

} // namespace orvane
