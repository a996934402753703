#pragma once

#include "peer/ServiceDiscovery.h"

namespace orvane {

// DNS-SD through Avahi's compatibility library, which reaches avahi-daemon over D-Bus. Each
// operation's socket is watched on the GUI thread's event loop.
class DnsSdServiceDiscovery final : public ServiceDiscovery
{
public:
    std::unique_ptr<DiscoveryOperation> browse(const QString& type, const QString& domain) override;
    std::unique_ptr<DiscoveryOperation> resolve(const ServiceEndpoint& service) override;
    std::unique_ptr<DiscoveryOperation> queryAddress(const QString& host, quint32 interfaceIndex) override;
    std::unique_ptr<DiscoveryOperation> registerService(const QString& name, const QString& type,
                                                        quint16 port, const TxtRecord& txtRecord) override;
};

} // namespace orvane
