#pragma once

#include "drives/DriveHttp.h"
#include "drives/ORVXFile.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace orvane {

// A folder as a provider listed it.
struct DriveListing
{
    // The entries in the drive's order behind the folder's ".." entry; when the listing
    // failed, the ".." entry alone (none at the root), so the viewer can still leave.
    QList<ORVXFile> files;
    // Why the folder could not be listed; nothing when it was.
    std::optional<DriveFailure> failure;
    // Whether the entries are the whole folder.
    DriveListExtent extent = DriveListExtent::whole;

    // The ".." entry of `path` and the failure.
    static DriveListing failed(const QString& path, DriveFailure failure);
};

// One drive as the drive pages see it. Built for one drive record; used by one page at a
// time on the GUI thread. A listing tells why it failed; a link that cannot be made is no
// link. The provider logs why.
class ORVXFileProvider
{
public:
    virtual ~ORVXFileProvider() = default;

    // The entries of the folder at a "/"-rooted path, in the drive's order, behind the
    // folder's ".." entry (withParentEntry()), or why there are none.
    virtual QCoro::Task<DriveListing> listFolder(QString path) = 0;
    // listFolder()'s entries alone.
    QCoro::Task<QList<ORVXFile>> listFiles(QString path);
    // A URL the player can open for an entry of an earlier listing, or nothing.
    virtual QCoro::Task<std::optional<QString>> link(ORVXFile file) = 0;

    // Request headers the player must send to open `link` (the link link() gave for the
    // file): credentials travel here, never inside a URL. None by default.
    virtual QMap<QByteArray, QByteArray> playHeaders(const ORVXFile& /*file*/, const QString& /*link*/) const
    {
        return {};
    }

protected:
    ORVXFileProvider() = default;
    ORVXFileProvider(const ORVXFileProvider&) = delete;
    ORVXFileProvider& operator=(const ORVXFileProvider&) = delete;
};

} // namespace orvane
