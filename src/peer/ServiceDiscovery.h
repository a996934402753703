#pragma once

#include "peer/PeerRecords.h"

#include <QHostAddress>
#include <QObject>

#include <memory>

namespace orvane {

// One change a DNS-SD browse reported. `moreComing` says another change follows at once.
struct BrowseEvent
{
    bool added = false;
    QString name;
    QString type;
    QString domain;
    quint32 interfaceIndex = 0;
    bool moreComing = false;
};

struct ResolvedService
{
    QString host;
    quint16 port = 0;
    TxtRecord txtRecord;
};

// One running DNS-SD operation; destroying it stops the operation. Only the signal that
// belongs to the call that made it fires. The receivers must not delete it while it emits
// (use deleteLater).
class DiscoveryOperation : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether the failure came from no DNS-SD daemon answering (none running, or no library to
    // reach one) rather than from this operation; set before `failed` is emitted.
    bool isDaemonUnavailable() const { return daemonUnavailable_; }
    void setDaemonUnavailable() { daemonUnavailable_ = true; }

Q_SIGNALS:
    void browsed(const orvane::BrowseEvent& event);
    void resolved(const orvane::ResolvedService& service);
    void addressFound(const QHostAddress& address);
    void registered(const QString& name);
    void failed(const QString& error);

private:
    bool daemonUnavailable_ = false;
};

// DNS-SD as the peer link uses it. All calls and signals on the GUI thread.
class ServiceDiscovery
{
public:
    virtual ~ServiceDiscovery() = default;

    virtual std::unique_ptr<DiscoveryOperation> browse(const QString& type, const QString& domain) = 0;
    virtual std::unique_ptr<DiscoveryOperation> resolve(const ServiceEndpoint& service) = 0;
    // The addresses of a host name (a resolved service's host), IPv4 and IPv6, each as it is
    // found; the operation runs on until it is dropped.
    virtual std::unique_ptr<DiscoveryOperation> queryAddress(const QString& host, quint32 interfaceIndex) = 0;
    // An empty `name` registers under the host name; `registered` tells the name taken.
    virtual std::unique_ptr<DiscoveryOperation> registerService(const QString& name, const QString& type,
                                                                quint16 port, const TxtRecord& txtRecord) = 0;

protected:
    ServiceDiscovery() = default;
    ServiceDiscovery(const ServiceDiscovery&) = default;
    ServiceDiscovery& operator=(const ServiceDiscovery&) = default;
};

} // namespace orvane
