// One running app per user: messages of later starts over the user's local socket.
#include "shell/SingleInstance.h"
#include "core/storage/AppPaths.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <QUuid>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::test;

namespace {

QString freshSocketPath()
{
    return paths::ensureDir(paths::runtimeDir()) + "/instance-" + QUuid::createUuid().toString(QUuid::Id128);
}

// Sends from a thread of its own, as another process would, while the test's event loop
// lets the running instance answer.
bool sendFromElsewhere(const QString& path, const QString& message)
{
    bool sent = false;
    std::unique_ptr<QThread> thread(
        QThread::create([&] { sent = SingleInstance::sendToRunning(path, message); }));
    thread->start();
    EXPECT_TRUE(waitUntil([&] { return thread->isFinished(); }, std::chrono::seconds(30)));
    return sent;
}

TEST(SingleInstance, MessagesOfLaterStarts)
{
    const QString path = freshSocketPath();
    SingleInstance running(path);
    ASSERT_TRUE(running.claim(QString()));
    QStringList received;
    QObject::connect(&running, &SingleInstance::messageReceived,
                     [&](const QString& m) { received.append(m); });

    // Only this user may connect.
    EXPECT_EQ(QFileInfo(path).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    struct Case
    {
        const char* name;
        QString message;
        bool delivered;
    };
    const Case cases[] = {
        {"a link", "orvanes://cdn.example/a.mkv", true},
        {"a request to show the window", "", true},
        {"non-Latin text", QString::fromUtf8("orvane://cdn.example/\xe5\xbd\xb1\xe7\x89\x87.mkv"), true},
        {"the largest message", QString(SingleInstance::maxMessageBytes, 'a'), true},
        {"one byte more", QString(SingleInstance::maxMessageBytes + 1, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        ASSERT_TRUE(sendFromElsewhere(path, c.message));
        // The next message shows that this one was dealt with.
        ASSERT_TRUE(sendFromElsewhere(path, "next"));
        ASSERT_TRUE(waitUntil([&] { return received.contains("next"); }));
        EXPECT_EQ(received, c.delivered ? (QStringList{c.message, "next"}) : QStringList{"next"});
    }

    // A later instance on the same socket hands its message over and does not take over.
    received.clear();
    std::unique_ptr<SingleInstance> second;
    bool claimed = true;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        second = std::make_unique<SingleInstance>(path);
        claimed = second->claim("from the second");
        second.reset();
    }));
    thread->start();
    ASSERT_TRUE(waitUntil([&] { return thread->isFinished(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(claimed);
    EXPECT_TRUE(waitUntil([&] { return received == QStringList{"from the second"}; }));
    ASSERT_TRUE(sendFromElsewhere(path, "still the first"));
    EXPECT_TRUE(waitUntil([&] { return received.contains("still the first"); }));
}

TEST(SingleInstance, BytesThatAreNotUtf8AndSendersThatStall)
{
    const QString path = freshSocketPath();
    SingleInstance running(path, std::chrono::milliseconds(200));
    ASSERT_TRUE(running.claim(QString()));
    QStringList received;
    QObject::connect(&running, &SingleInstance::messageReceived,
                     [&](const QString& m) { received.append(m); });

    QLocalSocket invalid;
    invalid.connectToServer(path);
    ASSERT_TRUE(invalid.waitForConnected(5000));
    invalid.write("orvane://a.example/\xff\xfe");
    invalid.disconnectFromServer();

    // Connected, some bytes, then nothing: cut off, and what it sent is not taken.
    QLocalSocket stalled;
    stalled.connectToServer(path);
    ASSERT_TRUE(stalled.waitForConnected(5000));
    stalled.write("orvane://a.example/");
    stalled.flush();
    ASSERT_TRUE(waitUntil([&] { return stalled.state() == QLocalSocket::UnconnectedState; },
                          std::chrono::seconds(30)));
    EXPECT_TRUE(received.isEmpty());
}

TEST(SingleInstance, ASocketLeftByADeadInstanceIsReplaced)
{
    const QString path = freshSocketPath();
    // A socket file nobody listens on, as a crashed instance leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_LT(size_t(name.size()), sizeof(address.sun_path));
    std::copy(name.cbegin(), name.cend(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(SingleInstance::sendToRunning(path, "lost"));

    SingleInstance running(path);
    ASSERT_TRUE(running.claim(QString()));
    QStringList received;
    QObject::connect(&running, &SingleInstance::messageReceived,
                     [&](const QString& m) { received.append(m); });
    EXPECT_TRUE(sendFromElsewhere(path, "orvane://a.example/x"));
    EXPECT_TRUE(waitUntil([&] { return received == QStringList{"orvane://a.example/x"}; }));
}

} // namespace
