#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace orvane::test {

// Runs a real server program on a free 127.0.0.1 port for one test. The constructor picks
// a port, starts the program and returns once the port accepts TCP connections, retrying
// with another port when the program quits first or someone else holds the port.
// The destructor stops the program by its PID: SIGTERM, then SIGKILL after a grace period.
// Should this process die first (a crash runs no destructor), the program gets SIGKILL from
// the kernel; the thread that makes the fixture must outlive it, as the kernel sends that
// signal when the thread that started the program ends.
//
// Failures throw std::runtime_error, which fails the test with the reason; a program that is
// not installed is such a failure, never a silent skip.
class ProcessFixture
{
public:
    struct Launch
    {
        QString program{};                                    // a name looked up on PATH, or a path
        std::function<QStringList(quint16 port)> arguments{}; // the command line for a given port
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QString package{}; // the Debian package to name when the program is missing
        std::chrono::milliseconds startTimeout{15'000};
        std::chrono::milliseconds stopGrace{5'000};
    };

    explicit ProcessFixture(Launch launch);
    ~ProcessFixture();
    ProcessFixture(const ProcessFixture&) = delete;
    ProcessFixture& operator=(const ProcessFixture&) = delete;

    quint16 port() const { return port_; }
    qint64 pid() const { return pid_; }
    QUrl url(const QString& path = QStringLiteral("/")) const;
    // Everything the program wrote to stdout and stderr so far.
    QByteArray output() const;
    bool isRunning();
    void stop();

    // A port on 127.0.0.1 that was free a moment ago.
    static quint16 freePort();

private:
    bool startOn(quint16 port);

    Launch launch_;
    QTemporaryDir logDir_;
    QProcess process_;
    quint16 port_ = 0;
    qint64 pid_ = 0;
};

// aria2c with JSON-RPC at url("/jsonrpc"), guarded by `secret` (none when it is empty), saving
// into `downloadDir`; `extraArguments` go on its command line after the others.
std::unique_ptr<ProcessFixture> startAria2(const QString& secret, const QString& downloadDir,
                                           const QStringList& extraArguments = {});
// rclone serving `dir` over WebDAV with Basic authentication.
std::unique_ptr<ProcessFixture> startRcloneWebdav(const QString& dir, const QString& user,
                                                  const QString& password);

} // namespace orvane::test
