/*
 * Gives a test process a system bus and an avahi-daemon of its own, the daemon confined to the
 * loopback interface of a separate network namespace. The constructor builds this in steps that
 * depend on each other: folder, bus address in the environment, dbus-daemon, namespace,
 * avahi-daemon. It notes each thing made in a member, and stop() undoes what is noted, both after
 * a failed step and at destruction. Programs are run through run() and mustRun(), and waitFor()
 * polls until a daemon that has gone into the background is ready. Setup failures are thrown as
 * std::runtime_error.
 */
#include "support/AvahiNamespace.h"

#include "support/LoadScale.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <stdexcept>

#include <sys/types.h>

namespace orvane::test {

namespace {

constexpr const char* busVariable = "DBUS_SYSTEM_BUS_ADDRESS";
// Where avahi-daemon keeps its PID file and socket, whatever its configuration says. Inside the
// daemon's mount namespace a folder of the test's own is mounted over it.
const QString avahiRunFolder = QStringLiteral("/run/avahi-daemon");

struct Run
{
    // Stays apart from success: run() also gives -1 for a program that crashed.
    int exitCode = -1;
    QByteArray output;
};

// Blocks until the program ends or the wait runs out. Only a program that cannot be started
// throws; a failing exit code is handed back for the caller to judge.
Run run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Error output lands in the same text, so the exceptions built from it carry the program's own
    // explanation.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(scaledMs(10'000)))
        throw std::runtime_error(
            (program + QStringLiteral(" did not start (is it installed?)")).toStdString());
    process.waitForFinished(scaledMs(30'000));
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

// A call on the bus this process takes as the system bus, to `destination`.
bool answersOnTheBus(const QString& destination, const QString& path, const QString& method)
{
    // The child inherits this process's environment, so busVariable decides which bus is asked.
    // With --print-reply dbus-send waits for the answer, and its exit code then tells whether one
    // came.
    return run(QStringLiteral("dbus-send"), {QStringLiteral("--system"), QStringLiteral("--print-reply"),
                                             QStringLiteral("--dest=") + destination, path, method})
               .exitCode == 0;
}

bool busAnswers()
{
    // The bus daemon answers GetId itself, so this works before any service has joined.
    return answersOnTheBus(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                           QStringLiteral("org.freedesktop.DBus.GetId"));
}

bool avahiAnswers()
{
    return answersOnTheBus(QStringLiteral("org.freedesktop.Avahi"), QStringLiteral("/"),
                           QStringLiteral("org.freedesktop.Avahi.Server.GetVersionString"));
}

// Gives 0 for a file that is missing, empty or not a number, and 0 stands for "no process"
// throughout. A file holding "4711" and a newline gives 4711.
qint64 pidFrom(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().trimmed().toLongLong();
}

bool alive(qint64 pid)
{
    // Signal 0 delivers nothing and only checks that the process can be signalled. The test for a
    // positive id comes first because kill() takes 0 and negative numbers as process groups.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

// The daemons detach from the QProcess that started them, so their ids are the only handle left. A
// polite SIGTERM gets five seconds, before scaling, and then SIGKILL follows.
void stopByPid(qint64 pid)
{
    if (!alive(pid))
        return;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    QDeadlineTimer grace(scaled(std::chrono::seconds(5)));
    while (alive(pid) && !grace.hasExpired())
        QThread::msleep(20);
    if (alive(pid))
        ::kill(static_cast<pid_t>(pid), SIGKILL);
}

// The condition is tried at least once, and the deadline is looked at only after it has failed.
bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(scaled(std::chrono::seconds(20)));
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Replaces earlier content. The file is closed on return, so a program started next reads the full
// text.
void write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Everyone on the bus may own any name and call anyone: only this test's programs reach it.
QByteArray busConfiguration(const QString& socket)
{
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <listen>unix:path=" +
           socket.toUtf8() +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

} // namespace

// The folder is named by the process, not made afresh: libdbus reads the system bus's address
// once a process, so every daemon this process starts must listen where the first one did.
AvahiNamespace::AvahiNamespace()
    : folder_(QStringLiteral("/run/orvane-avahi-%1").arg(QCoreApplication::applicationPid()))
    , namespace_(QStringLiteral("orvane-avahi-%1").arg(QCoreApplication::applicationPid()))
    , previousBus_(qgetenv(busVariable))
    , hadPreviousBus_(qEnvironmentVariableIsSet(busVariable))
{
    // A constructor that throws gets no destructor call, so the catch block has to clean up
    // itself.
    try {
        // A folder of an earlier process that had this id and was killed.
        QDir(folder_).removeRecursively();
        if (!QDir().mkpath(folder_ + QStringLiteral("/avahi")))
            throw std::runtime_error("cannot make " + folder_.toStdString());
        madeFolder_ = true;
        QFile::setPermissions(folder_,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        const QString socket = folder_ + QStringLiteral("/bus");
        write(folder_ + QStringLiteral("/bus.conf"), busConfiguration(socket));
        // This process's clients (avahi's) and the daemons it starts all take it as the system bus.
        qputenv(busVariable, "unix:path=" + socket.toUtf8());
        const Run bus = run(QStringLiteral("dbus-daemon"),
                            {QStringLiteral("--config-file=") + folder_ + QStringLiteral("/bus.conf"),
                             QStringLiteral("--fork"), QStringLiteral("--print-pid")});
        // Noted before the checks, so that stop() can end a daemon that started but never
        // answered.
        dbusPid_ = bus.output.trimmed().toLongLong();
        if (bus.exitCode != 0 || !dbusPid_ || !waitFor(busAnswers))
            throw std::runtime_error("dbus-daemon did not start: " + bus.output.toStdString());

        mustRun(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("add"), namespace_});
        madeNamespace_ = true;
        // Loopback is down in a new namespace, and it is the one interface the configuration below
        // allows.
        mustRun(QStringLiteral("ip"), {QStringLiteral("-n"), namespace_, QStringLiteral("link"),
                                       QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")});
        const QString config = folder_ + QStringLiteral("/avahi-daemon.conf");
        write(config,
              "[server]\nallow-interfaces=lo\nuse-ipv4=yes\nuse-ipv6=no\nratelimit-burst=1000\n"
              "[wide-area]\nenable-wide-area=no\n[publish]\npublish-workstation=no\npublish-hinfo=no\n");
        // `ip netns exec` runs the daemon in a mount namespace of its own, where the test's
        // folder takes the place of the daemon's run folder.
        if (!QDir().mkpath(avahiRunFolder))
            throw std::runtime_error("cannot make " + avahiRunFolder.toStdString());
        // The second "sh" fills $0, so the folder, the run folder and the configuration become $1,
        // $2 and $3. A failed mount keeps the daemon from starting. The bus stays reachable from
        // the namespace because its socket is a path in the file system.
        mustRun(QStringLiteral("ip"),
                {QStringLiteral("netns"), QStringLiteral("exec"), namespace_, QStringLiteral("sh"),
                 QStringLiteral("-c"),
                 QStringLiteral("mount --bind \"$1\" \"$2\" && exec avahi-daemon -D -f \"$3\" --no-rlimits "
                                "--no-drop-root --no-chroot"),
                 QStringLiteral("sh"), folder_ + QStringLiteral("/avahi"), avahiRunFolder, config});
        // The bind mount makes the daemon's PID file appear in the test's folder, where it can be
        // read from outside.
        if (!waitFor([this] { return pidFrom(folder_ + QStringLiteral("/avahi/pid")) != 0; }))
            throw std::runtime_error("avahi-daemon wrote no PID file");
        avahiPid_ = pidFrom(folder_ + QStringLiteral("/avahi/pid"));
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

// Copes with a setup that stopped halfway: ids of 0 and unset flags skip their step. Avahi goes
// first, while its namespace and bus still exist, and the folder last, since it holds the bus
// socket.
void AvahiNamespace::stop()
{
    stopByPid(avahiPid_);
    avahiPid_ = 0;
    if (madeNamespace_)
        run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("delete"), namespace_});
    madeNamespace_ = false;
    stopByPid(dbusPid_);
    dbusPid_ = 0;
    // The flag is needed because qgetenv() gives an empty value both for an unset variable and for
    // one set to nothing.
    if (hadPreviousBus_)
        qputenv(busVariable, previousBus_);
    else
        qunsetenv(busVariable);
    if (madeFolder_)
        QDir(folder_).removeRecursively();
    madeFolder_ = false;
}

QString uniqueSuffix()
{
    // The random part is padded to 16 hexadecimal digits, the full width of 64 bits: process 4711
    // drawing 255 gives "4711-00000000000000ff".
    return QStringLiteral("%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

} // namespace orvane::test
