#pragma once

#include <QByteArray>
#include <QString>

namespace orvane::test {

// avahi-daemon inside a network namespace of the test's own, with only loopback, on a D-Bus
// daemon of the test's own that this process takes as its system bus. Nothing of it is shared:
// another test, another suite or the machine's own avahi-daemon can run beside it, and neither
// sees the other's names. It stops by PID only what it started. Needs root.
//
// Failures throw std::runtime_error with the reason.
class AvahiNamespace
{
public:
    AvahiNamespace();
    ~AvahiNamespace();
    AvahiNamespace(const AvahiNamespace&) = delete;
    AvahiNamespace& operator=(const AvahiNamespace&) = delete;

private:
    void stop();

    QString folder_;
    QString namespace_;
    bool madeFolder_ = false;
    bool madeNamespace_ = false;
    qint64 dbusPid_ = 0;
    qint64 avahiPid_ = 0;
    QByteArray previousBus_;
    bool hadPreviousBus_ = false;
};

// What makes a published name this run's own, for names that no other test, run or suite
// publishes: this process's id and a random part, in letters a host name may hold.
QString uniqueSuffix();

} // namespace orvane::test
