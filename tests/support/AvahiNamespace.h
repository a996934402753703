#pragma once

#include <QString>
#include <QTemporaryDir>

namespace orvane::test {

// avahi-daemon inside a network namespace of the test's own, with only loopback, reached over
// a system D-Bus. It starts a D-Bus daemon only when none answers, and stops by PID only what
// it started. An avahi-daemon it did not start fails the test: results would not be the
// test's own. Tests that use it share the ctest resource lock "avahi". Needs root.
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

    QTemporaryDir dir_;
    QString namespace_;
    bool madeNamespace_ = false;
    qint64 dbusPid_ = 0;
    qint64 avahiPid_ = 0;
};

} // namespace orvane::test
