/*
 * Runs DNS-SD browsing, resolving, address queries and registration as operation objects that
 * report through signals. Each starting method hands the library the operation's reference slot
 * and the operation itself as context, then passes the returned error to started(), which watches
 * the connection's socket. When that socket turns readable, DNSServiceProcessResult() runs the
 * matching callback, which turns the C arguments into a signal. A failed start or a callback's
 * error is reported from a later turn of the event loop, and destroying an operation ends it.
 */
#include "peer/DnsSdServiceDiscovery.h"

#include <QNetworkInterface>
#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <dns_sd.h>

#include <cstring>
#include <vector>

namespace orvane {

namespace {

QString dnsSdErrorText(DNSServiceErrorType error)
{
    return QStringLiteral("DNS-SD error %1").arg(error);
}

// Avahi's library answers "unknown" when it cannot reach the daemon (none running, no system
// bus), as the stand-in does when the library itself is missing.
bool meansNoDaemon(DNSServiceErrorType error)
{
    return error == kDNSServiceErr_Unknown;
}

class DnsSdOperation final : public DiscoveryOperation
{
public:
    ~DnsSdOperation() override
    {
        // The notifier goes first: deallocating the reference closes the socket it watches.
        notifier_.reset();
        if (ref_)
            DNSServiceRefDeallocate(ref_);
    }

    DNSServiceRef* ref() { return &ref_; }

    // Watches the operation's socket, or reports why it could not start once the caller has
    // had a chance to connect to the signals.
    void started(DNSServiceErrorType error)
    {
        if (error != kDNSServiceErr_NoError || !ref_) {
            // After a failed start there is no reference to free; null keeps the destructor from
            // deallocating one.
            ref_ = nullptr;
            // With this as the timer's context, an operation destroyed before the event loop runs
            // reports nothing.
            QTimer::singleShot(0, this, [this, error] {
                if (meansNoDaemon(error))
                    setDaemonUnavailable();
                // Comes after the daemon flag is set, because a receiver may read
                // isDaemonUnavailable() while handling the signal, as AddressQuery does.
                Q_EMIT failed(dnsSdErrorText(error));
            });
            return;
        }
        notifier_ = std::make_unique<QSocketNotifier>(DNSServiceRefSockFD(ref_), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
            // Called only when the socket is readable, since it would otherwise block the thread
            // until the daemon answers. The callbacks below run inside this call.
            const DNSServiceErrorType result = DNSServiceProcessResult(ref_);
            if (result != kDNSServiceErr_NoError)
                stop(result);
        });
    }

    // The daemon went away or the call failed: no more results from this one.
    void stop(DNSServiceErrorType error)
    {
        notifier_.reset();
        if (ref_) {
            DNSServiceRefDeallocate(ref_);
            ref_ = nullptr;
        }
        if (meansNoDaemon(error))
            setDaemonUnavailable();
        Q_EMIT failed(dnsSdErrorText(error));
    }

    // Valid only for a context that was passed as a DnsSdOperation*. queryAddress() therefore
    // passes each single query, not the AddressQuery that holds them.
    static DnsSdOperation* from(void* context) { return static_cast<DnsSdOperation*>(context); }

private:
    DNSServiceRef ref_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// A callback's error ends the operation; the notifier is dropped only once the library has
// returned, so the stop waits for the event loop.
void failLater(DnsSdOperation* operation, DNSServiceErrorType error)
{
    // The operation is the timer's context, so one destroyed in the meantime is not touched.
    QTimer::singleShot(0, operation, [operation, error] { operation->stop(error); });
}

void DNSSD_API onBrowse(DNSServiceRef, DNSServiceFlags flags, uint32_t interfaceIndex,
                        DNSServiceErrorType error, const char* name, const char* type, const char* domain,
                        void* context)
{
    DnsSdOperation* operation = DnsSdOperation::from(context);
    if (error != kDNSServiceErr_NoError)
        return failLater(operation, error);
    // Without the add flag the service has gone away. Flags of 3 (add 2, more coming 1) report a
    // found service with more results queued; 0 reports a removal with none queued.
    Q_EMIT operation->browsed({(flags & kDNSServiceFlagsAdd) != 0, QString::fromUtf8(name),
                               QString::fromUtf8(type), QString::fromUtf8(domain), interfaceIndex,
                               (flags & kDNSServiceFlagsMoreComing) != 0});
}

void DNSSD_API onResolve(DNSServiceRef, DNSServiceFlags, uint32_t, DNSServiceErrorType error, const char*,
                         const char* host, uint16_t port, uint16_t txtLength, const unsigned char* txt,
                         void* context)
{
    DnsSdOperation* operation = DnsSdOperation::from(context);
    if (error != kDNSServiceErr_NoError)
        return failLater(operation, error);
    // The port comes in network byte order: 8080 is the bytes 1F 90, which a little-endian machine
    // reads as 36895 until ntohs() swaps them. The TXT data has no terminator and may hold zero
    // bytes, so its length is passed along.
    Q_EMIT operation->resolved(
        {QString::fromUtf8(host), ntohs(port),
         TxtRecord::fromWire(QByteArray(reinterpret_cast<const char*>(txt), txtLength))});
}

void DNSSD_API onAddress(DNSServiceRef, DNSServiceFlags flags, uint32_t interfaceIndex,
                         DNSServiceErrorType error, const char*, uint16_t type, uint16_t, uint16_t length,
                         const void* data, uint32_t, void* context)
{
    DnsSdOperation* operation = DnsSdOperation::from(context);
    if (error != kDNSServiceErr_NoError)
        return failLater(operation, error);
    // A record that expires or is withdrawn is ignored: addresses already reported are not taken
    // back.
    if (!(flags & kDNSServiceFlagsAdd))
        return;
    // The length is checked along with the type, so the reads below stay inside the record;
    // anything else is dropped silently.
    if (type == kDNSServiceType_A && length == 4) {
        quint32 address = 0;
        // Copied because the record data need not be aligned for a 32-bit read. QHostAddress takes
        // an IPv4 number in host order, hence ntohl() below, but IPv6 as 16 bytes in network
        // order.
        std::memcpy(&address, data, 4);
        Q_EMIT operation->addressFound(QHostAddress(ntohl(address)));
    } else if (type == kDNSServiceType_AAAA && length == 16) {
        QHostAddress address(static_cast<const quint8*>(data));
        // A link-local address means nothing without the link it was found on.
        if (address.isLinkLocal() && interfaceIndex != 0) {
            // The name is empty when the interface no longer exists; the index then serves as the
            // scope, so fe80::1 found on interface 3 becomes fe80::1%3.
            const QString name = QNetworkInterface::interfaceNameFromIndex(static_cast<int>(interfaceIndex));
            address.setScopeId(name.isEmpty() ? QString::number(interfaceIndex) : name);
        }
        Q_EMIT operation->addressFound(address);
    }
}

// Avahi's library has no address lookup of both families: one record query each, reported as
// one operation that fails only once both have.
class AddressQuery final : public DiscoveryOperation
{
public:
    void add(std::unique_ptr<DnsSdOperation> query)
    {
        DnsSdOperation* added = query.get();
        QObject::connect(added, &DiscoveryOperation::addressFound, this, &DiscoveryOperation::addressFound);
        QObject::connect(added, &DiscoveryOperation::failed, this, [this, added](const QString& error) {
            if (added->isDaemonUnavailable())
                setDaemonUnavailable();
            // With two queries the first failure makes 1 of 2 and stays silent; the second makes 2
            // of 2 and passes on its own error. Failures arrive through the event loop, so both
            // queries are already in the list when the first is counted.
            if (++failures_ == queries_.size())
                Q_EMIT failed(error);
        });
        queries_.push_back(std::move(query));
    }

private:
    // Owns the queries, so destroying this operation ends both lookups.
    std::vector<std::unique_ptr<DnsSdOperation>> queries_;
    std::size_t failures_ = 0;
};

void DNSSD_API onRegister(DNSServiceRef, DNSServiceFlags, DNSServiceErrorType error, const char* name,
                          const char*, const char*, void* context)
{
    DnsSdOperation* operation = DnsSdOperation::from(context);
    if (error != kDNSServiceErr_NoError)
        return failLater(operation, error);
    // The name the service is actually registered under, which can differ from the one asked for
    // after a conflict on the network.
    Q_EMIT operation->registered(QString::fromUtf8(name));
}

} // namespace

std::unique_ptr<DiscoveryOperation> DnsSdServiceDiscovery::browse(const QString& type, const QString& domain)
{
    auto operation = std::make_unique<DnsSdOperation>();
    // The operation lives on the heap, so its address stays valid as the context when the pointer
    // is returned to the caller.
    operation->started(DNSServiceBrowse(operation->ref(), 0, kDNSServiceInterfaceIndexAny,
                                        type.toUtf8().constData(), domain.toUtf8().constData(), onBrowse,
                                        operation.get()));
    return operation;
}

std::unique_ptr<DiscoveryOperation> DnsSdServiceDiscovery::resolve(const ServiceEndpoint& service)
{
    auto operation = std::make_unique<DnsSdOperation>();
    // The answer gives a host name and port, not an address; queryAddress() looks that up. The
    // interface index keeps the lookup on the link the service was found on.
    operation->started(DNSServiceResolve(operation->ref(), 0, service.interfaceIndex,
                                         service.name.toUtf8().constData(), service.type.toUtf8().constData(),
                                         service.domain.toUtf8().constData(), onResolve, operation.get()));
    return operation;
}

std::unique_ptr<DiscoveryOperation> DnsSdServiceDiscovery::queryAddress(const QString& host,
                                                                        quint32 interfaceIndex)
{
    auto operation = std::make_unique<AddressQuery>();
    for (const uint16_t type : {kDNSServiceType_A, kDNSServiceType_AAAA}) {
        auto query = std::make_unique<DnsSdOperation>();
        // Started before add() connects to its signals, which loses nothing: a failed start is
        // reported only from the event loop.
        query->started(DNSServiceQueryRecord(query->ref(), 0, interfaceIndex, host.toUtf8().constData(), type,
                                             kDNSServiceClass_IN, onAddress, query.get()));
        operation->add(std::move(query));
    }
    return operation;
}

std::unique_ptr<DiscoveryOperation> DnsSdServiceDiscovery::registerService(const QString& name,
                                                                           const QString& type, quint16 port,
                                                                           const TxtRecord& txtRecord)
{
    auto operation = std::make_unique<DnsSdOperation>();
    const QByteArray txt = txtRecord.toWire();
    // No name (not an empty one, which the daemon refuses): the host name, followed through the
    // daemon's renames.
    const QByteArray serviceName = name.toUtf8();
    // The null domain and host leave the choice to the daemon: its default domains and this
    // machine's own host name. The port must be handed over in network byte order.
    operation->started(DNSServiceRegister(
        operation->ref(), 0, kDNSServiceInterfaceIndexAny, name.isEmpty() ? nullptr : serviceName.constData(),
        type.toUtf8().constData(), nullptr, nullptr, htons(port), static_cast<uint16_t>(txt.size()),
        txt.constData(), onRegister, operation.get()));
    return operation;
}

} // namespace orvane
