#pragma once

#include "drives/ORVXFile.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace orvane {

// One drive as the drive pages see it. Built for one drive record; used by one page at a
// time on the GUI thread. Neither operation fails towards its caller: a failure shows as
// an empty (or parent-only) listing or as no link, and the provider logs why.
class ORVXFileProvider
{
public:
    virtual ~ORVXFileProvider() = default;

    // The entries of the folder at a "/"-rooted path, in the drive's order, behind the
    // folder's ".." entry (withParentEntry()).
    virtual QCoro::Task<QList<ORVXFile>> listFiles(QString path) = 0;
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
