// Listing a WebDAV folder of 10,000 files: our client's listFiles, from the request to the
// entries, against `rclone lsjson` listing the same folder from the same `rclone serve webdav`
// server. Rounds alternate between the two in one run; each round makes a new client (a new
// connection), as each lsjson run does. Wall-clock medians, and their ratio.
//
//   webdav_list_bench [rounds] [files]     (defaults: 15 10000)
#include "BenchClock.h"

#include "drives/ORVXWebDavFileApi.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <QCoro/QCoroTask>

#include <cstdio>
#include <vector>

using namespace orvane;

namespace {

const QString user = QStringLiteral("bench");
const QString password = QStringLiteral("bench-pass");

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool waitForPort(quint16 port)
{
    QDeadlineTimer deadline(15'000);
    while (!deadline.hasExpired()) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

QString rcloneOutput(const QStringList& arguments, const QProcessEnvironment& environment = {})
{
    QProcess rclone;
    if (!environment.isEmpty())
        rclone.setProcessEnvironment(environment);
    rclone.start(QStringLiteral("rclone"), arguments);
    rclone.waitForFinished(120'000);
    return rclone.exitCode() == 0 ? QString::fromUtf8(rclone.readAllStandardOutput()) : QString();
}

// Our listing of the folder, in ms; -1 when it did not give every file.
double ourListing(const QString& address, int files)
{
    QElapsedTimer timer;
    timer.start();
    auto client = std::make_shared<ORVXWebDavFileApi>(address, user, password);
    std::optional<std::optional<QList<ORVXFile>>> result;
    [](std::shared_ptr<ORVXWebDavFileApi> client, auto* out) -> QCoro::Task<> {
        auto listing = client->listFiles(QStringLiteral("/big"));
        *out = co_await std::move(listing);
    }(client, &result);
    while (!result)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return (*result && (*result)->size() == files) ? ms : -1;
}

// `rclone lsjson` of the folder, in ms; -1 when it did not list every file.
double rcloneListing(const QProcessEnvironment& environment, int files)
{
    QElapsedTimer timer;
    timer.start();
    const QString output = rcloneOutput({"lsjson", ":webdav:big", "--config", "/dev/null"}, environment);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return QJsonDocument::fromJson(output.toUtf8()).array().size() == files ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const int files = argc > 2 ? std::max(1, atoi(argv[2])) : 10'000;

    QTemporaryDir tree;
    QDir(tree.path()).mkpath(QStringLiteral("big"));
    for (int i = 0; i < files; ++i) {
        QFile file(tree.filePath(QStringLiteral("big/episode %1.mkv").arg(i, 5, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly))
            return 2;
    }

    const quint16 port = freePort();
    QProcess server;
    QProcessEnvironment serverEnvironment = QProcessEnvironment::systemEnvironment();
    serverEnvironment.insert(QStringLiteral("RCLONE_USER"), user);
    serverEnvironment.insert(QStringLiteral("RCLONE_PASS"), password);
    server.setProcessEnvironment(serverEnvironment);
    server.start(QStringLiteral("rclone"),
                 {"serve", "webdav", tree.path(), "--addr", QStringLiteral("127.0.0.1:%1").arg(port),
                  "--config", "/dev/null"});
    if (!waitForPort(port)) {
        std::fprintf(stderr, "rclone serve webdav did not start\n");
        return 2;
    }
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(port);
    QProcessEnvironment lsjson = QProcessEnvironment::systemEnvironment();
    lsjson.insert(QStringLiteral("RCLONE_WEBDAV_URL"), address);
    lsjson.insert(QStringLiteral("RCLONE_WEBDAV_USER"), user);
    lsjson.insert(QStringLiteral("RCLONE_WEBDAV_PASS"), rcloneOutput({"obscure", password}).trimmed());

    // One of each first, unmeasured: the server reads the folder into its caches.
    ourListing(address, files);
    rcloneListing(lsjson, files);
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int round = 0; round < rounds; ++round) {
        const double a = ourListing(address, files);
        const double b = rcloneListing(lsjson, files);
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "round %d: a listing missed files (ours %.1f, rclone %.1f)\n", round, a, b);
            return 1;
        }
        ours.push_back(a);
        theirs.push_back(b);
    }
    server.terminate();
    server.waitForFinished(5'000);

    const double ourMedian = bench::median(ours);
    const double theirMedian = bench::median(theirs);
    std::printf("WebDAV listing of %d files, %d interleaved rounds (wall-clock medians)\n", files, rounds);
    std::printf("  listFiles      %8.1f ms\n", ourMedian);
    std::printf("  rclone lsjson  %8.1f ms\n", theirMedian);
    std::printf("  ratio          %8.2fx (target <= 1.00x)\n", ourMedian / theirMedian);
    return 0;
}
