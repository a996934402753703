#pragma once

#include <QString>

namespace orvane::test {

// A network namespace of the test's own with only loopback, entered by the calling thread
// for the fixture's life: sockets that thread makes meanwhile live in it, so the test can cut
// their traffic without touching the machine's. Needs root; failures throw
// std::runtime_error with the reason.
class NetworkNamespace
{
public:
    NetworkNamespace();
    ~NetworkNamespace();
    NetworkNamespace(const NetworkNamespace&) = delete;
    NetworkNamespace& operator=(const NetworkNamespace&) = delete;

    // From now on every packet on loopback is dropped, unanswered.
    void dropAllPackets();
    // Every address of the IPv6 `network` (such as "fd00::/16") is this host's, as every one of
    // 127.0.0.0/8 is: sockets may bind to any of them and reach each other.
    void addLocalIPv6Network(const QString& network);

private:
    QString name_;
    int original_ = -1;
    bool entered_ = false;
};

} // namespace orvane::test
