#pragma once

#include "peer/LaterPtr.h"
#include "peer/PeerConnection.h"
#include "peer/PeerLink.h"
#include "peer/PeerRecords.h"
#include "peer/PeerTimer.h"
#include "peer/ServiceDiscovery.h"
#include "player/IPeerClient.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <map>
#include <memory>

namespace orvane {

struct PeerClientOptions
{
    QString serviceType = QStringLiteral("_orvane._tcp");
    PeerConnectionOptions connection;
};

// The one peer client: browses DNS-SD for other installations, publishes each result set,
// holds at most one connection to a peer and writes messages to it, one line each. Replies are
// only logged. GUI thread only.
class NetworkClientService : public PeerLink, public IPeerClient
{
    Q_OBJECT

public:
    using Options = PeerClientOptions;

    explicit NetworkClientService(std::shared_ptr<ServiceDiscovery> discovery,
                                  std::shared_ptr<PeerTimer> timer = std::make_shared<QtPeerTimer>(),
                                  Options options = {});
    ~NetworkClientService() override;

    // True only while the held connection is ready.
    bool isConnected() const;
    bool isReady() const override { return isConnected(); }

    void startBrowsing() override;
    void stopBrowsing() override;

    // Drops any held connection, then connects to the service and returns once it is ready.
    // Throws NetworkError (cancelled, timeout) or PeerLinkError.
    QCoro::Task<void> connect(ServiceEndpoint endpoint, QString serviceName) override;
    void disconnect() override;

    // Fire and forget: a failure is only logged.
    void sendMessage(const QString& text) override;
    // Returns once the system has taken the bytes. Throws NetworkError (notConnected,
    // invalidEndpoint) or PeerLinkError.
    QCoro::Task<void> sendMessageAsync(QString text);
    QCoro::Task<void> ping() override;

private:
    struct Entry
    {
        ServiceEndpoint endpoint;
        // One per report: Avahi reports a service once per interface and address family.
        QList<quint32> interfaces;
        std::optional<TxtRecord> txtRecord;
        LaterPtr<DiscoveryOperation> lookup;
    };
    using Key = std::tuple<QString, QString, QString>;

    void handleBrowseEvent(const BrowseEvent& event);
    void resolveEntry(const Key& key);
    void publish();

    std::shared_ptr<ServiceDiscovery> discovery_;
    std::shared_ptr<PeerTimer> timer_;
    Options options_;
    LaterPtr<DiscoveryOperation> browser_;
    std::map<Key, Entry> results_;
    LaterPtr<PeerConnection> connection_;
};

// The text of a message as the send log shows it: no user-info, query or fragment.
QString describeSentMessage(const QString& text);
// Whether the text can travel as one line: no CR, LF, NUL or lone surrogate.
bool isSendableMessage(const QString& text);

} // namespace orvane
