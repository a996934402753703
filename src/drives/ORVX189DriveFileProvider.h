#pragma once

#include "drives/ORVX189DriveApi.h"
#include "drives/ORVXFileProvider.h"

#include <QHash>

#include <memory>

namespace orvane {

// Path-based browsing over the 189 cloud's folder identifiers. Signs in (with empty
// credentials: no drive record carries any for this service) before its first listing, and
// again before a later one while no sign-in has succeeded. Each listed entry carries its
// ORVX189FileItem in `extra`. Used from one task at a time on the GUI thread.
class ORVX189DriveFileProvider : public ORVXFileProvider,
                                 public std::enable_shared_from_this<ORVX189DriveFileProvider>
{
public:
    // The service's identifier of the root folder.
    static constexpr qint64 rootFolderId = -11;

    explicit ORVX189DriveFileProvider(ORVX189Endpoints endpoints = ORVX189Endpoints::standard());

    // True once a sign-in succeeded (or found the session signed in already).
    bool isLogin = false;
    // Folder path, as this provider builds paths, to the service's folder identifier. Grows
    // with every listing.
    QHash<QString, qint64> ids{{QStringLiteral("/"), rootFolderId}};

    // The client, made at first use; may be replaced.
    std::shared_ptr<ORVX189DriveApi> api();
    void setApi(std::shared_ptr<ORVX189DriveApi> client) { api_ = std::move(client); }

    // A failed listing shows nothing, not even its ".." entry.
    QCoro::Task<DriveListing> listFolder(QString path) override;
    QCoro::Task<std::optional<QString>> link(ORVXFile file) override;

    // The entries of a listed folder, its sub-folders first, each in the answer's order; the
    // sub-folders' paths are entered in `folderIds`. A name that cannot be one path
    // component is left out.
    static QList<ORVXFile> entries(const QString& folder, const ORVX189FileChildren& children,
                                   QHash<QString, qint64>& folderIds);

private:
    ORVX189Endpoints endpoints_;
    std::shared_ptr<ORVX189DriveApi> api_;
};

} // namespace orvane
