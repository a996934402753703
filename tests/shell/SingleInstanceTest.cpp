// One running app per user: messages of later starts over the user's local socket.
#include "shell/SingleInstance.h"
#include "core/platform/Log.h"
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

// Gives each caller a new socket name, so that no test meets the socket of another. The directory
// is made first because a local socket cannot be bound in a missing one, and the Id128 form, 32
// hex digits without braces or hyphens, keeps the path short for sockaddr_un.
QString freshSocketPath()
{
    return paths::ensureDir(paths::runtimeDir()) + "/instance-" + QUuid::createUuid().toString(QUuid::Id128);
}

// Sends from a thread of its own, as another process would, while the test's event loop
// lets the running instance answer.
SingleInstance::Delivery sendFromElsewhere(const QString& path, const QString& message)
{
    auto sent = SingleInstance::Delivery::NoneRunning;
    std::unique_ptr<QThread> thread(
        QThread::create([&] { sent = SingleInstance::sendToRunning(path, message); }));
    thread->start();
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and this function
    // has to return one.
    EXPECT_TRUE(waitUntil([&] { return thread->isFinished(); }, std::chrono::seconds(30)));
    return sent;
}

TEST(SingleInstance, MessagesOfLaterStarts)
{
    const QString path = freshSocketPath();
    SingleInstance running(path);
    // Nobody listens on a fresh path, so the claim finds no running instance and this object
    // becomes the one the rest of the test sends to.
    ASSERT_EQ(running.claim(QString()), SingleInstance::Delivery::NoneRunning);
    QStringList received;
    QObject::connect(&running, &SingleInstance::messageReceived,
                     [&](const QString& m) { received.append(m); });

    // Only this user may connect.
    EXPECT_EQ(QFileInfo(path).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    // delivered decides three expectations at once: the sender's answer, whether the drop is
    // logged, and whether the message shows up in received.
    struct Case
    {
        const char* name;
        QString message;
        bool delivered;
    };
    // The limit is tested from both sides: exactly maxMessageBytes letters pass and one more is
    // refused. The long link is far beyond it, with 21 + 65536 = 65557 bytes.
    const Case cases[] = {
        {"a link", "orvanes://cdn.example/a.mkv", true},
        {"a request to show the window", "", true},
        {"non-Latin text", QString::fromUtf8("orvane://cdn.example/\xe5\xbd\xb1\xe7\x89\x87.mkv"), true},
        {"the largest message", QString(SingleInstance::maxMessageBytes, 'a'), true},
        // Dropped with a line, and the sender learns that it was.
        {"one byte more", QString(SingleInstance::maxMessageBytes + 1, 'a'), false},
        {"a long link", "orvane://cdn.example/" + QString(64 * 1024, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        // A new sink for each case, so a drop logged for an earlier message cannot satisfy or
        // spoil this check.
        log::CaptureSink logs;
        EXPECT_EQ(sendFromElsewhere(path, c.message),
                  c.delivered ? SingleInstance::Delivery::Taken : SingleInstance::Delivery::NotTaken);
        EXPECT_EQ(logs.contains("message dropped: longer than 8192 bytes"), !c.delivered);
        // The next message shows that this one was dealt with.
        ASSERT_EQ(sendFromElsewhere(path, "next"), SingleInstance::Delivery::Taken);
        ASSERT_TRUE(waitUntil([&] { return received.contains("next"); }));
        // Compares the whole list, so a dropped message may not leave a shortened piece behind
        // either. The empty message counts as a message: its case expects an empty string followed
        // by "next".
        EXPECT_EQ(received, c.delivered ? (QStringList{c.message, "next"}) : QStringList{"next"});
    }

    // A later instance on the same socket hands its message over and does not take over.
    received.clear();
    std::unique_ptr<SingleInstance> second;
    auto claimed = SingleInstance::Delivery::NoneRunning;
    // The second instance is made, used and destroyed on one thread, as a QObject should be. This
    // thread meanwhile keeps its event loop turning, which the first instance needs to answer the
    // claim.
    std::unique_ptr<QThread> thread(QThread::create([&] {
        second = std::make_unique<SingleInstance>(path);
        claimed = second->claim("from the second");
        second.reset();
    }));
    thread->start();
    ASSERT_TRUE(waitUntil([&] { return thread->isFinished(); }, std::chrono::seconds(30)));
    EXPECT_EQ(claimed, SingleInstance::Delivery::Taken);
    EXPECT_TRUE(waitUntil([&] { return received == QStringList{"from the second"}; }));
    // The second instance is destroyed by now. Its end must not take away the socket that the
    // first one still listens on.
    ASSERT_EQ(sendFromElsewhere(path, "still the first"), SingleInstance::Delivery::Taken);
    EXPECT_TRUE(waitUntil([&] { return received.contains("still the first"); }));
}

TEST(SingleInstance, BytesThatAreNotUtf8AndSendersThatStall)
{
    const QString path = freshSocketPath();
    // The 200 ms given here are far below the 30 s waits, so the sender that falls silent at the
    // end of the test is cut off in time.
    SingleInstance running(path, std::chrono::milliseconds(200));
    ASSERT_EQ(running.claim(QString()), SingleInstance::Delivery::NoneRunning);
    QStringList received;
    QObject::connect(&running, &SingleInstance::messageReceived,
                     [&](const QString& m) { received.append(m); });

    // Whatever follows the end of a message is not a second one.
    QLocalSocket twice;
    twice.connectToServer(path);
    ASSERT_TRUE(twice.waitForConnected(5000));
    // The length is passed because QByteArray would otherwise stop at the first zero byte. Each
    // link is 20 characters and its zero ends the message: 2 * 21 = 42.
    twice.write(QByteArray("orvane://a.example/1\0orvane://a.example/2\0", 42));
    twice.flush();
    ASSERT_TRUE(
        waitUntil([&] { return twice.state() == QLocalSocket::UnconnectedState; }, std::chrono::seconds(30)));
    EXPECT_EQ(received, QStringList{"orvane://a.example/1"});
    received.clear();

    QLocalSocket invalid;
    invalid.connectToServer(path);
    ASSERT_TRUE(invalid.waitForConnected(5000));
    // The bytes 0xFF and 0xFE cannot occur in UTF-8. No zero byte follows, so here the disconnect
    // is what ends the message.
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
    // Covers both senders above: received was last cleared before the invalid one connected.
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
    // Strictly less, so at least one zero of the cleared sun_path remains behind the copied name
    // and ends it.
    ASSERT_LT(size_t(name.size()), sizeof(address.sun_path));
    std::copy(name.cbegin(), name.cend(), address.sun_path);
    // bind creates the socket file, and closing the descriptor does not remove it. As listen is
    // not called, a connection to it is refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));
    // The file alone must not pass for a running instance. This call can block the test's own
    // thread, since nobody has to answer it.
    EXPECT_EQ(SingleInstance::sendToRunning(path, "lost"), SingleInstance::Delivery::NoneRunning);

    SingleInstance running(path);
    ASSERT_EQ(running.claim(QString()), SingleInstance::Delivery::NoneRunning);
    QStringList received;
    QObject::connect(&running, &SingleInstance::messageReceived,
                     [&](const QString& m) { received.append(m); });
    EXPECT_EQ(sendFromElsewhere(path, "orvane://a.example/x"), SingleInstance::Delivery::Taken);
    EXPECT_TRUE(waitUntil([&] { return received == QStringList{"orvane://a.example/x"}; }));
}

} // namespace
