#include "support/ProcessFixture.h"

#include "support/UniqueFd.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace orvane::test {

namespace {

[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

bool portAnswers(quint16 port)
{
    const UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = loopback(port);
    return socket.isValid() &&
           ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// Inodes of the IPv4 sockets listening on 127.0.0.1:`port` (or on every address), from the
// kernel's socket table. The address the fixtures are reached at is the IPv4 one: a program
// that listens on ::1 alone while another holds 127.0.0.1 is not the one that answers there.
QSet<QByteArray> listeningInodes(quint16 port)
{
    // The table prints an address as the hexadecimal of its network-order bytes read natively.
    const auto address = [port](quint32 host) {
        return QByteArray::number(htonl(host), 16).toUpper().rightJustified(8, '0') + ':' +
               QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    };
    const QByteArray loopback = address(INADDR_LOOPBACK);
    const QByteArray any = address(INADDR_ANY);
    QSet<QByteArray> inodes;
    QFile file(QStringLiteral("/proc/net/tcp"));
    if (!file.open(QIODevice::ReadOnly))
        return inodes;
    file.readLine(); // column titles
    while (!file.atEnd()) {
        const QList<QByteArray> columns = file.readLine().simplified().split(' ');
        constexpr auto listen = "0A";
        if (columns.size() > 9 && (columns[1] == loopback || columns[1] == any) && columns[3] == listen)
            inodes.insert(columns[9]);
    }
    return inodes;
}

enum class PortHolder
{
    nobody,
    program, // the program started on it
    other,   // someone else: the port was taken between its choice and the program's start
};

PortHolder portHolder(qint64 pid, quint16 port)
{
    const QSet<QByteArray> inodes = listeningInodes(port);
    if (inodes.isEmpty())
        return PortHolder::nobody;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray target = QFile::encodeName(QFileInfo(fds.filePath(fd)).symLinkTarget());
        const qsizetype open = target.indexOf("socket:[");
        if (open >= 0 && inodes.contains(target.mid(open + 8).chopped(1)))
            return PortHolder::program;
    }
    return PortHolder::other;
}

} // namespace

ProcessFixture::ProcessFixture(Launch launch)
    : launch_(std::move(launch))
{
    const QString executable =
        launch_.program.contains('/') ? launch_.program : QStandardPaths::findExecutable(launch_.program);
    if (executable.isEmpty() || !QFileInfo(executable).isExecutable()) {
        const QString hint = launch_.package.isEmpty()
                                 ? QString()
                                 : " (Debian package " + launch_.package + ", installed by scripts/deps.sh)";
        fail(launch_.program + " is not installed, and this test needs it" + hint);
    }
    if (!logDir_.isValid())
        fail("cannot create a temporary folder for the output of " + launch_.program);
    process_.setProgram(executable);
    process_.setProcessEnvironment(launch_.environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(logDir_.filePath("output.log"), QIODevice::Append);
    // The program ends with this process however it ends. A test that dies of a signal runs
    // no destructor: its server would live on, holding what it inherited (a death test's
    // pipe, which keeps the test runner waiting for the end of a test that has ended).
    process_.setChildProcessModifier([owner = ::getpid()] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // This process may have died between the fork and the line above.
        if (::getppid() != owner)
            ::_exit(127);
    });
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (startOn(freePort()))
            return;
    }
    fail(launch_.program + " quit or found its port taken before listening, five times; its output:\n" +
         QString::fromUtf8(output()));
}

ProcessFixture::~ProcessFixture()
{
    stop();
}

QUrl ProcessFixture::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path));
}

QByteArray ProcessFixture::output() const
{
    QFile log(logDir_.filePath("output.log"));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

bool ProcessFixture::isRunning()
{
    return process_.state() != QProcess::NotRunning && !process_.waitForFinished(0);
}

void ProcessFixture::stop()
{
    if (!isRunning())
        return;
    ::kill(pid_t(pid_), SIGTERM);
    if (process_.waitForFinished(int(launch_.stopGrace.count())))
        return;
    ::kill(pid_t(pid_), SIGKILL);
    process_.waitForFinished(-1);
}

quint16 ProcessFixture::freePort()
{
    const UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (!socket.isValid() ||
        ::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        fail("cannot find a free port on 127.0.0.1");
    return ntohs(address.sin_port);
}

bool ProcessFixture::startOn(quint16 port)
{
    port_ = port;
    process_.setArguments(launch_.arguments(port));
    process_.start();
    if (!process_.waitForStarted())
        fail("cannot start " + launch_.program + ": " + process_.errorString());
    pid_ = process_.processId();
    // A program may go on listening on ::1 alone when 127.0.0.1 is taken (aria2c does): that
    // counts as taken, and another port is tried.
    PortHolder holder = PortHolder::nobody;
    waitUntil(
        [&] {
            if (!isRunning())
                return true;
            holder = portHolder(pid_, port);
            return holder == PortHolder::other || (holder == PortHolder::program && portAnswers(port));
        },
        launch_.startTimeout);
    if (!isRunning())
        return false;
    if (holder == PortHolder::program)
        return true;
    stop();
    if (holder == PortHolder::other)
        return false;
    fail(launch_.program + " did not listen on port " + QString::number(port) + " in time; its output:\n" +
         QString::fromUtf8(output()));
}

std::unique_ptr<ProcessFixture> startAria2(const QString& secret, const QString& downloadDir,
                                           const QStringList& extraArguments)
{
    // The secret goes in a private options file, not on the command line where every local
    // user can read it. aria2c reads the file before it listens, so it may go after start.
    QTemporaryDir options;
    QFile conf(options.filePath("aria2.conf"));
    if (!options.isValid() || !conf.open(QIODevice::WriteOnly) ||
        !conf.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        // aria2c refuses an empty secret; without the option it asks for none.
        (!secret.isEmpty() && conf.write("rpc-secret=" + secret.toUtf8() + '\n') < 0))
        fail("cannot write the aria2c options file: " + conf.errorString());
    conf.close();
    return std::make_unique<ProcessFixture>(ProcessFixture::Launch{
        .program = "aria2c",
        .arguments =
            [conf = conf.fileName(), downloadDir, extraArguments](quint16 port) {
                return QStringList{"--enable-rpc",          "--rpc-listen-port=" + QString::number(port),
                                   "--conf-path=" + conf,   "--dir=" + downloadDir,
                                   "--enable-dht=false",    "--enable-dht6=false",
                                   "--bt-enable-lpd=false", "--console-log-level=warn"} +
                       extraArguments;
            },
        .package = "aria2",
    });
}

std::unique_ptr<ProcessFixture> startRcloneWebdav(const QString& dir, const QString& user,
                                                  const QString& password)
{
    // Credentials travel in rclone's environment variables, which only the owner can read.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("RCLONE_USER", user);
    environment.insert("RCLONE_PASS", password);
    return std::make_unique<ProcessFixture>(ProcessFixture::Launch{
        .program = "rclone",
        .arguments =
            [dir](quint16 port) {
                return QStringList{
                    "serve",    "webdav",   dir, "--addr", "127.0.0.1:" + QString::number(port),
                    "--config", "/dev/null"};
            },
        .environment = environment,
        .package = "rclone",
    });
}

} // namespace orvane::test
