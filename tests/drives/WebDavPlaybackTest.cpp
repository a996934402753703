// A clip on a real WebDAV share (rclone) played by real libmpv and by real libvlc through the
// provider's link and its Authorization header, with the password in no log line.
#include "Await.h"
#include "HeadlessRenderView.h"
#include "RecordingDelegate.h"

#include "core/platform/Log.h"
#include "drives/ORVXWebDavFileProvider.h"
#include "engine/ORVXMPVPlayerViewModel.h"
#include "engine/ORVXVLCPlayerViewModel.h"
#include "engine/VLCFrameSink.h"
#include "support/ProcessFixture.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace orvane;
using namespace orvane::test;

TEST(WebDavPlayback, LibmpvPlaysAShareClipWithTheHeader)
{
    // An unusual text, so that finding it in a log line can only mean that the password was
    // written there.
    const QString password = QStringLiteral("play-pass-41");
    const QString clip = TestMedia::smallVideo();
    QTemporaryDir tree;
    // QFile::copy does not create folders, so the target folder has to exist first.
    QDir(tree.path()).mkpath("Films");
    // The space in the name makes the link depend on percent-encoding, on the share as well as
    // inside the play address.
    ASSERT_TRUE(QFile::copy(clip, tree.filePath("Films/clip one.mp4")));
    const auto server = startRcloneWebdav(tree.path(), "viewer", password);
    // Captures from before the provider exists until after the engine has quit, so the lines of
    // both are searched at the end.
    log::CaptureSink log;

    const auto share = std::make_shared<ORVXWebDavFileProvider>(std::make_shared<WebDAV>(
        QStringLiteral("http://127.0.0.1:%1/").arg(server->port()), "viewer", password));
    const QList<ORVXFile> files = await(share->listFiles("/Films"));
    // The parent entry comes first, so the clip is files[1].
    ASSERT_EQ(files.size(), 2);
    const std::optional<QString> link = await(share->link(files[1]));
    ASSERT_TRUE(link);
    const QByteArray authorization = share->playHeaders(files[1], *link).value("Authorization");
    ASSERT_FALSE(authorization.isEmpty());

    auto view = std::make_shared<HeadlessRenderView>();
    auto delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<ORVXMPVPlayerViewModel> engine = ORVXMPVPlayerViewModel::initWithLayer(view);
    // The null output lets mpv play on a machine without a sound device.
    engine->setOption({{"ao", "null"}});
    // Set before the video is loaded, so that no early event is missed.
    engine->setDelegate(delegate);
    // The engine's play address for one file with its own request headers.
    QUrlQuery query;
    // Encoded before it goes into the query, so that characters such as & or = in the link cannot
    // split the outer address into other items.
    query.addQueryItem("source", QString::fromUtf8(QUrl::toPercentEncoding(*link)));
    // The engine's headers travel as compact JSON. The Base64 text may hold + and =, so it is
    // percent-encoded below as well.
    const QByteArray option =
        QJsonDocument(QJsonObject{{"http-auth-header", QString::fromLatin1(authorization)}})
            .toJson(QJsonDocument::Compact);
    query.addQueryItem("option", QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf8(option))));
    engine->loadVideo("orvane://play?" + query.query(QUrl::FullyEncoded));
    // A duration is known only once the clip has been opened and read, so this event shows that
    // the share accepted the header.
    EXPECT_TRUE(waitUntil([&] { return delegate->has(PlayEventType::duration); }, std::chrono::seconds(45)));
    engine->quit();
    // Waits until the handle is gone, so that lines logged during shutdown are in the capture
    // before it is searched.
    waitUntil([&] { return !engine->hasHandle(); }, std::chrono::seconds(45));

    // The Base64 part decodes straight back to user and password, so it must stay out of the log
    // just like the password.
    const QByteArray basic = authorization.mid(int(qstrlen("Basic ")));
    for (const QString& entry : log.entries()) {
        EXPECT_FALSE(entry.contains(password)) << entry.toStdString();
        EXPECT_FALSE(entry.contains(QString::fromLatin1(basic))) << entry.toStdString();
    }
}

// libvlc has no Authorization option: the engine hands it the Basic header's user and
// password as the address's user information. The share refuses the same link without them.
TEST(WebDavPlayback, LibvlcPlaysAShareClipWithTheHeadersCredentials)
{
    const QString password = QStringLiteral("vlc-pass-58");
    QTemporaryDir tree;
    QDir(tree.path()).mkpath("Films");
    ASSERT_TRUE(QFile::copy(TestMedia::smallVideo(), tree.filePath("Films/clip one.mp4")));
    const auto server = startRcloneWebdav(tree.path(), "viewer", password);
    log::CaptureSink log;

    const auto share = std::make_shared<ORVXWebDavFileProvider>(std::make_shared<WebDAV>(
        QStringLiteral("http://127.0.0.1:%1/").arg(server->port()), "viewer", password));
    const QList<ORVXFile> files = await(share->listFiles("/Films"));
    ASSERT_EQ(files.size(), 2);
    const std::optional<QString> link = await(share->link(files[1]));
    ASSERT_TRUE(link);
    // The link carries no credentials of its own. Without this, the run without headers below
    // would prove nothing.
    EXPECT_TRUE(QUrl(*link).userInfo().isEmpty());
    const QByteArray authorization = share->playHeaders(files[1], *link).value("Authorization");
    ASSERT_FALSE(authorization.isEmpty());

    // Each run gets its own engine and delegate, so neither events nor credentials of the first
    // run can decide the second.
    const auto play = [&](const QMap<QString, QString>& headers) {
        auto delegate = std::make_shared<RecordingDelegate>();
        std::shared_ptr<ORVXVLCPlayerViewModel> engine = ORVXVLCPlayerViewModel::initWithLayer(
            std::make_shared<VLCFrameSink>(), {QStringLiteral("--aout=dummy")});
        engine->setDelegate(delegate);
        PlayerOption option;
        // As the player page hands the launcher's headers to the engine.
        option.http = headers;
        engine->loadVideo(*link, option);
        // A duration event counts only with a time in its data, and an end only with an error.
        const auto known = [](const RecordingDelegate::Event& e) { return e.data.contains("time"); };
        const auto failed = [](const RecordingDelegate::Event& e) { return e.data.contains("error"); };
        // Waiting for either outcome lets a refused run end at once instead of using up the 45 s.
        const bool ended = waitUntil(
            [&] {
                return delegate->has(PlayEventType::duration, known) ||
                       delegate->has(PlayEventType::ended, failed);
            },
            std::chrono::seconds(45));
        const bool hasDuration = delegate->has(PlayEventType::duration, known);
        engine->stop();
        // True only if a duration arrived; a run that ends in an error without one gives false,
        // and so does a timeout.
        return ended && hasDuration;
    };
    EXPECT_TRUE(play({{"Authorization", QString::fromLatin1(authorization)}}));
    // The counterpart to the line above: the share refuses the link without the header, so the
    // first run succeeded because of its credentials.
    EXPECT_FALSE(play({}));

    for (const QString& entry : log.entries()) {
        EXPECT_FALSE(entry.contains(password)) << entry.toStdString();
        // The first six characters are "Basic " with its space; what follows is the encoded user
        // and password.
        EXPECT_FALSE(entry.contains(QString::fromLatin1(authorization.mid(6)))) << entry.toStdString();
    }
}
