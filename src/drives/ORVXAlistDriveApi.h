#pragma once

#include "drives/DriveHttp.h"
#include "drives/ORVXAlistDrive.h"
#include "drives/ORVXAlistResponse.h"
#include "drives/ORVXFile.h"
#include "drives/ORVXFileProvider.h"

#include <QNetworkAccessManager>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// How an Alist sign-in ended: the token of the answer, or why there is none.
struct AlistSignIn
{
    std::optional<QString> token;
    // Why there is no token; read only then.
    DriveFailure failure;
};

// The client of one Alist server: sign-in and folder listings. Made and used on the GUI
// thread; its operations keep it alive until they end. Every call goes to the scheme, host
// and port of the stored server address: a path of the address's own is dropped.
//
// A listing reads every page of the folder (1000 entries a request, at most 100 requests and
// maxListedEntries entries, each name once). A first page longer than asked that holds the
// whole folder (its count says so, or the second page starts with it again) is the listing.
// Otherwise a page longer than asked, or one that brings nothing new, ends the listing there;
// a later page that fails twice ends it without that page. Either is told in the listing's
// extent.
// A listing answered with code 401 signs in again once with the stored user name and
// password, keeps the new token (credential store included) and lists again.
class ORVXAlistDriveApi : public std::enable_shared_from_this<ORVXAlistDriveApi>
{
public:
    static constexpr int perPage = 1000;
    static constexpr int maxPages = 100;

    explicit ORVXAlistDriveApi(std::shared_ptr<ORVXAlistDrive> drive, DriveHttpLimits limits = {});

    std::shared_ptr<ORVXAlistDrive> drive;

    // The token of the answer's payload whatever its code; nothing when there is none.
    static QCoro::Task<std::optional<QString>>
    login(QString server, QString username, std::optional<QString> password, DriveHttpLimits limits = {});
    // login(), saying why there is no token. The service refuses a user name or password it
    // does not know with code 400, and counts as refusing the credentials then.
    static QCoro::Task<AlistSignIn> signIn(QString server, QString username, std::optional<QString> password,
                                           DriveHttpLimits limits = {});
    // The same for callers with a completion; it runs once, on the GUI thread.
    static void loginWithServer(const QString& server, const QString& username,
                                const std::optional<QString>& password,
                                std::function<void(std::optional<QString> token)> completion);

    // The folder's entries (no ".." entry), or why there are none. A refusal in the answer's
    // "code" counts as its HTTP status would: 401 (after the sign-in again failed) is the
    // credentials, 403 no access, any other the server.
    QCoro::Task<DriveListing> listFolder(QString path);
    // listFolder()'s entries; empty when it failed.
    QCoro::Task<QList<ORVXFile>> listFiles(QString path);

    // The server address with its path replaced by `path`; nothing for no http(s) address.
    static std::optional<QUrl> endpoint(const QString& server, const QString& path);
    // The entries of the listed folder.
    static QList<ORVXFile> entries(const QString& folder, const QList<ORVXAlistFile>& content);

private:
    // One page as it read, or why it did not; neither for a page without a payload.
    struct Page
    {
        std::optional<ORVXAlistListChildrenData> data;
        std::optional<DriveFailure> failure;
    };

    QCoro::Task<Page> readPage(QNetworkRequest request, QString path, int page);
    // Whether a first page longer than asked is the whole folder: its count says so, or the
    // server answers the second page with it again.
    QCoro::Task<bool> holdsWholeFolder(QNetworkRequest request, QString path, QString firstName,
                                       qsizetype size, qint64 total);
    // Fills the listing's entries and extent; why it could not, or nothing.
    QCoro::Task<std::optional<DriveFailure>> listAllPages(QUrl url, QString path, DriveListing* listing);

    DriveHttpLimits limits_;
    QNetworkAccessManager manager_;
};

} // namespace orvane
