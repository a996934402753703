/*
 * Creates a named network namespace with the ip tool, moves the calling thread into it and later
 * undoes both. Setup steps throw when they fail, while cleanup ignores errors. Since setns changes
 * only the calling thread, the object must be destroyed on the thread that made it.
 */
#include "support/NetworkNamespace.h"

#include <QCoreApplication>
#include <QProcess>

#include <stdexcept>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace orvane::test {

namespace {

// Waits up to 30 seconds for ip to finish and throws unless it exits with 0. Merged channels put
// the tool's own error text into the exception.
void mustRun(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("ip"), arguments);
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        throw std::runtime_error(
            ("ip " + arguments.join(QLatin1Char(' ')) + QStringLiteral(" failed: ")).toStdString() +
            process.readAll().toStdString());
    }
}

} // namespace

// The process id in the name keeps test processes running side by side apart; two objects alive in
// one process would clash.
NetworkNamespace::NetworkNamespace()
    : name_(QStringLiteral("orvane-net-%1").arg(QCoreApplication::applicationPid()))
{
    mustRun({QStringLiteral("netns"), QStringLiteral("add"), name_});
    // The destructor does not run when a constructor throws, so the handler below has to delete
    // the namespace itself.
    try {
        mustRun({QStringLiteral("-n"), name_, QStringLiteral("link"), QStringLiteral("set"),
                 QStringLiteral("lo"), QStringLiteral("up")});
        // This descriptor is the way back: it refers to the namespace the thread is in before
        // setns.
        original_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        const QByteArray path = QStringLiteral("/run/netns/%1").arg(name_).toUtf8();
        const int target = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (original_ < 0 || target < 0 || ::setns(target, CLONE_NEWNET) != 0) {
            if (target >= 0)
                ::close(target);
            throw std::runtime_error("cannot enter the network namespace (needs root)");
        }
        ::close(target);
        entered_ = true;
    } catch (...) {
        if (original_ >= 0)
            ::close(original_);
        QProcess::execute(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("delete"), name_});
        throw;
    }
}

NetworkNamespace::~NetworkNamespace()
{
    // The thread returns to its first namespace before the name of the test's one is deleted.
    if (entered_)
        ::setns(original_, CLONE_NEWNET);
    ::close(original_);
    QProcess::execute(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("delete"), name_});
}

void NetworkNamespace::dropAllPackets()
{
    // The blackhole queue discards whatever is sent on the interface.
    mustRun({QStringLiteral("netns"), QStringLiteral("exec"), name_, QStringLiteral("tc"),
             QStringLiteral("qdisc"), QStringLiteral("add"), QStringLiteral("dev"), QStringLiteral("lo"),
             QStringLiteral("root"), QStringLiteral("blackhole")});
}

void NetworkNamespace::addLocalIPv6Network(const QString& network)
{
    // A local route answers for the whole network; binding to an address no interface holds
    // needs the namespace's leave as well.
    mustRun({QStringLiteral("-n"), name_, QStringLiteral("-6"), QStringLiteral("route"),
             QStringLiteral("add"), QStringLiteral("local"), network, QStringLiteral("dev"),
             QStringLiteral("lo")});
    // Run inside the namespace, so the setting applies there and the machine's own stays as it
    // was.
    mustRun({QStringLiteral("netns"), QStringLiteral("exec"), name_, QStringLiteral("sysctl"),
             QStringLiteral("-qw"), QStringLiteral("net.ipv6.ip_nonlocal_bind=1")});
}

} // namespace orvane::test
