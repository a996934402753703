/*
 * Runs real aria2c, rclone and sh processes through ProcessFixture and checks how they start,
 * answer, end and fail. A fixture picks the port, passes it to the function that builds the
 * program's arguments, and offers the address that fetch then calls. Pids link the fixtures to the
 * system's view: they lead to the command line under /proc, where no password may appear, and tell
 * after the fixture's end whether the process is gone. The tests share no state, and each server
 * lives as long as the fixture object that started it.
 */
#include "support/ProcessFixture.h"
#include "support/ThreadsafeDeathTests.h"
#include "support/Wait.h"
#include "support_tests/Fetch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace orvane::test {
namespace {

using testing::HasSubstr;

// Any error but ESRCH, such as a lack of permission, still means the process exists. So does a
// dead process that has not been reaped.
bool processExists(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

// The arguments come back with zero bytes between them, so a search should be for one argument or
// part of it. The result is empty when the process is gone or is a zombie.
QByteArray commandLine(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ProcessFixture, Aria2AnswersRpcOnlyWithItsSecret)
{
    QTemporaryDir downloads;
    auto aria2 = startAria2("s3cret-token", downloads.path());
    // Kept apart from the fixture, because the last check needs it after aria2.reset() has
    // destroyed the object.
    const qint64 pid = aria2->pid();
    EXPECT_FALSE(commandLine(pid).contains("s3cret-token"));
    QNetworkAccessManager network;
    QNetworkRequest request(aria2->url("/jsonrpc"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");

    struct Case
    {
        QByteArray token;
        bool accepted;
    };
    for (const Case& test : {Case{"token:s3cret-token", true}, Case{"token:wrong", false}}) {
        SCOPED_TRACE(test.token.toStdString());
        // aria2 expects the secret as the first parameter, behind "token:". The wrong one gives
        // "params":["token:wrong"].
        const QByteArray call =
            R"({"jsonrpc":"2.0","id":"1","method":"aria2.getVersion","params":[")" + test.token + R"("]})";

        const Fetched answer = fetch(network, request, "POST", call);
        const QJsonObject reply = QJsonDocument::fromJson(answer.body).object();

        if (test.accepted) {
            EXPECT_EQ(answer.status, 200);
            EXPECT_FALSE(reply["result"].toObject()["version"].toString().isEmpty())
                << answer.body.toStdString();
        } else {
            EXPECT_GE(answer.status, 400);
            EXPECT_EQ(reply["error"].toObject()["message"].toString(), "Unauthorized");
        }
    }

    // Destroying the fixture must both end the server and reap it, since processExists would still
    // find a zombie.
    aria2.reset();
    EXPECT_FALSE(processExists(pid));
}

// A test that dies of a signal runs no destructor. Its server goes with it: left running, it
// held the test's death-test pipe, and the runner waited on a test that had ended until the
// server was killed by hand.
TEST(ProcessFixture, TheProgramEndsWithATestThatDies)
{
    const ThreadsafeDeathTests style;
    qint64 server = 0;
    // Runs in the parent on what the dying child wrote to its error stream. That is how the pid
    // gets across: "server 4711" sets server to 4711, while variables set in the child are lost
    // with it. Without such a line the match fails.
    const auto serverPid = testing::Truly([&server](const std::string& output) {
        const std::size_t line = output.find("server ");
        if (line != std::string::npos)
            std::sscanf(output.c_str() + line, "server %lld", &server);
        return server > 0;
    });
    EXPECT_EXIT(
        {
            const auto aria2 = startAria2({}, QDir::homePath());
            std::fprintf(stderr, "server %lld\n", aria2->pid());
            std::fflush(stderr);
            ::kill(::getpid(), SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), serverPid);
    // With no pid, the wait below would read no command line and take the server for ended.
    ASSERT_GT(server, 0);
    // Gone, or dead and not yet reaped by whoever took the orphan in (a zombie has no command
    // line).
    const bool ended = waitUntil([&] { return !commandLine(server).contains("aria2c"); });
    // A server that did outlive its test is removed before the failure is reported, so that it
    // cannot hold up the runner.
    if (!ended)
        ::kill(pid_t(server), SIGKILL);
    EXPECT_TRUE(ended) << "aria2c " << server << " outlived the test that started it";
}

TEST(ProcessFixture, RcloneWebdavRequiresBasicAuthentication)
{
    QTemporaryDir shared;
    QFile file(shared.filePath("hello.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("hello") == 5);
    file.close();
    const auto webdav = startRcloneWebdav(shared.path(), "ann", "pa55word");
    EXPECT_FALSE(commandLine(webdav->pid()).contains("pa55word"));
    QNetworkAccessManager network;

    struct Case
    {
        QByteArray credentials;
        int status;
    };
    // 207 is WebDAV's Multi-Status, the normal reply to PROPFIND. Empty credentials mean that no
    // Authorization header is sent at all.
    const Case cases[] = {{"ann:pa55word", 207}, {"", 401}, {"ann:wrong", 401}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.credentials.toStdString());
        QNetworkRequest request(webdav->url("/"));
        // Depth 1 asks for the folder and its direct children, which is what puts hello.txt into
        // the reply.
        request.setRawHeader("Depth", "1");
        if (!test.credentials.isEmpty())
            request.setRawHeader("Authorization", "Basic " + test.credentials.toBase64());

        const Fetched answer = fetch(network, request, "PROPFIND");

        EXPECT_EQ(answer.status, test.status);
        if (test.status == 207) {
            EXPECT_TRUE(answer.body.contains("hello.txt")) << answer.body.toStdString();
        }
    }
}

// Another program may take the chosen port before the server listens on it. aria2c then goes
// on listening on ::1 alone, and what answered on 127.0.0.1 was the other program.
TEST(ProcessFixture, APortTakenBeforeTheProgramListensIsLeftForAnother)
{
    QTcpServer taker;
    QTemporaryDir downloads;
    QList<quint16> tried;
    // The arguments are asked for once per attempt, when the port is chosen but the program not
    // yet started. The first call uses that moment to occupy the port; the second finds tried
    // filled and leaves its port free. taker and tried are captured by reference and must outlive
    // the construction.
    const ProcessFixture aria2({.program = "aria2c", .arguments = [&](quint16 port) {
                                    if (tried.isEmpty())
                                        EXPECT_TRUE(taker.listen(QHostAddress::LocalHost, port));
                                    tried.append(port);
                                    return QStringList{
                                        "--enable-rpc", "--rpc-listen-port=" + QString::number(port),
                                        "--dir=" + downloads.path(), "--console-log-level=warn"};
                                }});
    ASSERT_EQ(tried.size(), 2);
    EXPECT_NE(aria2.port(), tried.front());

    QNetworkAccessManager network;
    QNetworkRequest request(aria2.url("/jsonrpc"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const Fetched answer =
        fetch(network, request, "POST", R"({"jsonrpc":"2.0","id":"1","method":"aria2.getVersion"})");
    // taker never answers HTTP, so a 200 can only come from a server on the second port.
    EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
}

TEST(ProcessFixture, FailsClearlyWhenTheProgramIsMissingOrNeverListens)
{
    // The constructor itself must throw, and its message must name both the program and the
    // package to install.
    EXPECT_THAT(
        [] {
            ProcessFixture fixture({.program = "orvane-no-such-tool",
                                    .arguments = [](quint16) { return QStringList(); },
                                    .package = "orvane-tools"});
        },
        testing::ThrowsMessage<std::runtime_error>(AllOf(HasSubstr("orvane-no-such-tool is not installed"),
                                                         HasSubstr("Debian package orvane-tools"))));
    EXPECT_THAT(
        [] {
            // sh -c hands the first argument after the script to it as $0, here the port. The
            // script prints a line and quits without listening, and that line must turn up in the
            // exception.
            ProcessFixture fixture(
                {.program = "sh", .arguments = [](quint16 port) {
                     return QStringList{"-c", "echo cannot use port $0; exit 3", QString::number(port)};
                 }});
        },
        testing::ThrowsMessage<std::runtime_error>(
            AllOf(HasSubstr("sh quit or found its port taken"), HasSubstr("cannot use port"))));
}

} // namespace
} // namespace orvane::test
