#pragma once

#include "peer/PeerRecords.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

namespace orvane {

// What the peer list and the keep-alive use of the peer client; tests script it. GUI thread.
class PeerLink : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void startBrowsing() = 0;
    virtual void stopBrowsing() = 0;
    // Drops any held connection, then connects and returns once ready; throws on failure.
    virtual QCoro::Task<void> connect(ServiceEndpoint endpoint, QString serviceName) = 0;
    virtual void disconnect() = 0;
    // Sends "PING"; throws when there is no ready connection or the send fails.
    virtual QCoro::Task<void> ping() = 0;

Q_SIGNALS:
    // The complete current result set, after each change.
    void discoveredServices(const QList<orvane::BrowseResult>& results);
    // The browse could not start or stopped for good.
    void browseFailed(const QString& reason);
    // The browse could not run because no DNS-SD daemon answers.
    void discoveryUnavailable();
};

} // namespace orvane
