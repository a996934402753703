#include "support/AvahiNamespace.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <stdexcept>

#include <sys/types.h>

namespace orvane::test {

namespace {

const QString busSocket = QStringLiteral("/run/dbus/system_bus_socket");
const QString busPidFile = QStringLiteral("/run/dbus/pid");
const QString avahiPidFile = QStringLiteral("/run/avahi-daemon/pid");

struct Run
{
    int exitCode = -1;
    QByteArray output;
};

Run run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10'000))
        throw std::runtime_error(
            (program + QStringLiteral(" did not start (is it installed?)")).toStdString());
    process.waitForFinished(30'000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
}

void mustRun(const QString& program, const QStringList& arguments)
{
    const Run result = run(program, arguments);
    if (result.exitCode != 0) {
        throw std::runtime_error(
            (program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(" failed: "))
                .toStdString() +
            result.output.toStdString());
    }
}

bool avahiAnswers()
{
    return run(QStringLiteral("avahi-daemon"), {QStringLiteral("-c")}).exitCode == 0;
}

bool busAnswers()
{
    return run(QStringLiteral("dbus-send"),
               {QStringLiteral("--system"), QStringLiteral("--print-reply"),
                QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus.GetId")})
               .exitCode == 0;
}

qint64 pidFrom(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().trimmed().toLongLong();
}

bool alive(qint64 pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

void stopByPid(qint64 pid)
{
    if (!alive(pid))
        return;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    QDeadlineTimer grace(5'000);
    while (alive(pid) && !grace.hasExpired())
        QThread::msleep(20);
    if (alive(pid))
        ::kill(static_cast<pid_t>(pid), SIGKILL);
}

bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(20'000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

AvahiNamespace::AvahiNamespace()
    : namespace_(QStringLiteral("orvane-avahi-%1").arg(QCoreApplication::applicationPid()))
{
    if (avahiAnswers())
        throw std::runtime_error("an avahi-daemon this test did not start is running");
    try {
        if (!busAnswers()) {
            mustRun(QStringLiteral("mkdir"), {QStringLiteral("-p"), QStringLiteral("/run/dbus")});
            QFile::remove(busPidFile);
            QFile::remove(busSocket);
            const Run bus =
                run(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--system"), QStringLiteral("--fork"), QStringLiteral("--print-pid")});
            dbusPid_ = bus.output.trimmed().toLongLong();
            if (bus.exitCode != 0 || !dbusPid_ || !waitFor(busAnswers))
                throw std::runtime_error("dbus-daemon --system did not start: " + bus.output.toStdString());
        }
        mustRun(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("add"), namespace_});
        madeNamespace_ = true;
        mustRun(QStringLiteral("ip"), {QStringLiteral("-n"), namespace_, QStringLiteral("link"),
                                       QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")});
        const QString config = dir_.filePath(QStringLiteral("avahi-daemon.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the avahi-daemon configuration");
        file.write("[server]\nallow-interfaces=lo\nuse-ipv4=yes\nuse-ipv6=no\nratelimit-burst=1000\n"
                   "[wide-area]\nenable-wide-area=no\n[publish]\npublish-workstation=no\npublish-hinfo=no\n");
        file.close();
        mustRun(QStringLiteral("ip"),
                {QStringLiteral("netns"), QStringLiteral("exec"), namespace_, QStringLiteral("avahi-daemon"),
                 QStringLiteral("-D"), QStringLiteral("-f"), config, QStringLiteral("--no-rlimits"),
                 QStringLiteral("--no-drop-root"), QStringLiteral("--no-chroot")});
        if (!waitFor([] { return pidFrom(avahiPidFile) != 0; }))
            throw std::runtime_error("avahi-daemon wrote no PID file");
        avahiPid_ = pidFrom(avahiPidFile);
        if (!waitFor(avahiAnswers))
            throw std::runtime_error("avahi-daemon did not answer");
    } catch (...) {
        stop();
        throw;
    }
}

AvahiNamespace::~AvahiNamespace()
{
    stop();
}

void AvahiNamespace::stop()
{
    stopByPid(avahiPid_);
    avahiPid_ = 0;
    if (madeNamespace_)
        run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("delete"), namespace_});
    madeNamespace_ = false;
    if (dbusPid_) {
        stopByPid(dbusPid_);
        dbusPid_ = 0;
        QFile::remove(busPidFile);
        QFile::remove(busSocket);
    }
}

} // namespace orvane::test
