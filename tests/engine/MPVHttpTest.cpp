// What the libmpv engine sends over HTTP: its user agent, and the headers an internal play
// URL carries, for that file only. Real libmpv against the fixture server.
#include "HeadlessRenderView.h"
#include "Printers.h"
#include "RecordingDelegate.h"

#include "engine/ORVXMPVPlayerViewModel.h"
#include "settings/OtherSettings.h"
#include "support/FixtureHttpServer.h"
#include "support/RestoredPreferences.h"
#include "support/TestMedia.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

using namespace orvane;
using test::FixtureHttpServer;
using test::HeadlessRenderView;
using test::RecordingDelegate;
using test::TestMedia;
using test::waitUntil;

namespace {

// One upper bound serves both the wait for a load and the wait for the engine to shut down.
constexpr auto timeout = std::chrono::seconds(45);

// Members are destroyed in reverse order, so the engine reference goes first and the server stays
// up until the delegate and view references are dropped too.
struct HttpPlayer
{
    // Made before the server and the engine start their threads: a ThreadSanitizer build
    // cannot start ffmpeg from a process that already runs several.
    QString clip = TestMedia::smallVideo();
    FixtureHttpServer server;
    std::shared_ptr<HeadlessRenderView> view = std::make_shared<HeadlessRenderView>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    // Null until the constructor body creates it, after both files are being served.
    std::shared_ptr<ORVXMPVPlayerViewModel> engine;

    HttpPlayer()
    {
        // Both paths serve the same clip. The separate paths let a test tell the requests of a
        // first load from those of a second, since requests are looked up by path.
        EXPECT_TRUE(server.serveFile("/clip.mp4", clip, "video/mp4"));
        EXPECT_TRUE(server.serveFile("/other.mp4", clip, "video/mp4"));
        engine = ORVXMPVPlayerViewModel::initWithLayer(view);
        // The null audio output lets playback run on a machine without a sound device.
        engine->setOption({{"ao", "null"}});
        engine->setDelegate(delegate);
    }

    ~HttpPlayer()
    {
        // The destructor also runs when a failed ASSERT leaves the test early. The wait comes
        // before any member is released, and its result is ignored, so a slow shutdown does not
        // fail the test.
        engine->quit();
        waitUntil([this] { return !engine->hasHandle(); }, timeout);
    }

    bool playUntilDuration(const QString& url)
    {
        // Without this, a duration event recorded for an earlier load would end the wait at once,
        // before the new URL had been requested.
        delegate->clear();
        engine->loadVideo(url);
        return waitUntil([this] { return delegate->has(PlayEventType::duration); }, timeout);
    }

    // An internal play URL for a file of the server, with generic play options.
    QString internalURL(const QString& path, const QVariantMap& option) const
    {
        QUrlQuery query;
        // Both values are percent-encoded before they enter the query, so that an "&" or "="
        // inside them cannot split or end an item. For example, the space in "Bearer tok-123"
        // travels as %20.
        query.addQueryItem("source", QString::fromUtf8(QUrl::toPercentEncoding(server.url(path).toString())));
        query.addQueryItem(
            "option",
            QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf8(
                QJsonDocument(QJsonObject::fromVariantMap(option)).toJson(QJsonDocument::Compact)))));
        return "orvane://play?" + query.query(QUrl::FullyEncoded);
    }

    // Holds one entry per request to the path, so an empty list means that nothing was requested,
    // not that the header was missing.
    QList<QByteArray> headerValues(const QByteArray& path, const QByteArray& name) const
    {
        QList<QByteArray> values;
        for (const auto& request : server.requestsTo(path))
            values.append(request.header(name));
        return values;
    }
};

} // namespace

TEST(MPVHttpTest, UserAgentOnTheWire)
{
    // Declared outside the loop so that it outlives every player; the loop writes to settings
    // shared by the whole process.
    const test::RestoredPreferences preferences;
    // Each pair is the stored setting and the header expected for it. An empty setting must give
    // "Orvane", not an empty header.
    const QList<std::pair<QString, QByteArray>> cases = {
        {"OrvaneWire/1.0", "OrvaneWire/1.0"},
        {"", "Orvane"},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored.toStdString());
        // Set before the player exists, so the engine has the value from its creation on.
        OtherSettings::shared().setHttpUserAgent(stored);
        HttpPlayer player;
        ASSERT_TRUE(player.playUntilDuration(player.server.url("/clip.mp4").toString()));
        const QList<QByteArray> agents = player.headerValues("/clip.mp4", "User-Agent");
        ASSERT_FALSE(agents.isEmpty());
        // One load may take several requests, and each must carry the agent.
        for (const QByteArray& agent : agents)
            EXPECT_EQ(agent, expected);
    }
}

TEST(MPVHttpTest, InternalURLHeadersGoOnlyToItsFile)
{
    HttpPlayer player;
    // These keys are expected to arrive as Authorization, Referer and User-Agent, in that order.
    const QVariantMap option{{"http-auth-header", "Bearer tok-123"},
                             {"referrer", "http://referrer.example/page"},
                             {"user-agent", "PerFile/2"}};
    ASSERT_TRUE(player.playUntilDuration(player.internalURL("/clip.mp4", option)));

    const auto requests = player.server.requestsTo("/clip.mp4");
    ASSERT_FALSE(requests.isEmpty());
    for (const auto& request : requests) {
        EXPECT_EQ(request.header("Authorization"), "Bearer tok-123");
        EXPECT_EQ(request.header("Referer"), "http://referrer.example/page");
        EXPECT_EQ(request.header("User-Agent"), "PerFile/2");
    }

    // The next plain load sends none of them.
    ASSERT_TRUE(player.playUntilDuration(player.server.url("/other.mp4").toString()));
    const auto plain = player.server.requestsTo("/other.mp4");
    ASSERT_FALSE(plain.isEmpty());
    for (const auto& request : plain) {
        EXPECT_FALSE(request.hasHeader("Authorization"));
        EXPECT_FALSE(request.hasHeader("Referer"));
        // The user agent returns to the general setting. It is read here, not written out, because
        // this test stores no value of its own.
        EXPECT_EQ(request.header("User-Agent"), OtherSettings::shared().httpUserAgent().toUtf8());
    }
}

TEST(MPVHttpTest, RequestHeadersOfAPlayOptionGoOnlyToItsFile)
{
    HttpPlayer player;
    PlayerOption option;
    option.http = {{"Authorization", "Basic ZGVtbzpzZWNyZXQ="}, {"Cookie", "session=1"}};
    // The same steps as playUntilDuration, which has no parameter for a PlayerOption.
    player.delegate->clear();
    player.engine->loadVideo(player.server.url("/clip.mp4").toString(), option);
    ASSERT_TRUE(waitUntil([&] { return player.delegate->has(PlayEventType::duration); }, timeout));
    const auto requests = player.server.requestsTo("/clip.mp4");
    ASSERT_FALSE(requests.isEmpty());
    for (const auto& request : requests) {
        EXPECT_EQ(request.header("Authorization"), "Basic ZGVtbzpzZWNyZXQ=");
        // Only the allow-listed headers are sent.
        EXPECT_FALSE(request.hasHeader("Cookie"));
    }

    // Loading on the same engine is the point: a header kept from the first load would show up
    // here.
    ASSERT_TRUE(player.playUntilDuration(player.server.url("/other.mp4").toString()));
    for (const auto& request : player.server.requestsTo("/other.mp4"))
        EXPECT_FALSE(request.hasHeader("Authorization"));
}

TEST(MPVHttpTest, NoInjectedHeaderReachesTheWire)
{
    // An authorization header that is refused must not open the door for raw header
    // entries: neither a cookie nor the header itself goes out.
    const QList<QVariantMap> options = {
        {{"http-auth-header", "tok\r\nCookie: session=stolen"},
         {"http-header-fields", "Cookie: session=stolen"},
         {"demuxer-lavf-o", "headers=Cookie: session=stolen"}},
        {{"http-auth-header", "a,b"}, {"http-header-fields", "Cookie: session=stolen,X-Evil: 1"}},
        {{"http-header-fields", "Cookie: session=stolen"}},
    };
    // A line break ends an HTTP header, and a comma separates entries in mpv's header list, so
    // either could turn one value into two headers. Each case gets a new player and server, so no
    // requests or options carry over.
    for (const QVariantMap& option : options) {
        SCOPED_TRACE(option.value("http-auth-header").toString().toStdString());
        HttpPlayer player;
        // A refused option must not stop playback: the file still has to load.
        ASSERT_TRUE(player.playUntilDuration(player.internalURL("/clip.mp4", option)));
        const auto requests = player.server.requestsTo("/clip.mp4");
        ASSERT_FALSE(requests.isEmpty());
        for (const auto& request : requests) {
            EXPECT_FALSE(request.hasHeader("Cookie"));
            EXPECT_FALSE(request.hasHeader("X-Evil"));
            EXPECT_FALSE(request.hasHeader("Authorization"));
        }
    }
}
