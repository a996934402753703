#pragma once

#include "model/IPTVServiceProtocol.h"

#include <QFuture>
#include <QString>
#include <QStringList>

#include <memory>

namespace orvane {

// The stored sources and channels as the IPTV store facade would list them, read through a
// connection of its own on the thread pool: a playlist of a hundred thousand channels takes
// a good part of a second to read and sort, which the GUI thread must not wait for.
//
// The records are copies that belong to no context: read them, never save them.
struct IPTVStoreSnapshot
{
    IPTVServiceProtocol::Sources dataSources;
    IPTVServiceProtocol::Channels channels;
    QStringList categories;
    IPTVDataSourceStats stats;

    // Reads the store file on the thread pool; an empty snapshot when it cannot be read (the
    // failure is logged).
    static QFuture<std::shared_ptr<const IPTVStoreSnapshot>> read(QString storePath);
    // The counts and latest change of these sources.
    static IPTVDataSourceStats statsOf(const IPTVServiceProtocol::Sources& sources);
};

} // namespace orvane
