// The application's own links: what each form plays or opens, with a recording launcher and
// navigator; links that need a fetch first are answered by a loopback fixture server.
#include "../player/LaunchDoubles.h"

#include "core/platform/Log.h"
#include "shell/DeepLinkResolver.h"
#include "shell/DriveLinkHandler.h"
#include "shell/MediaItem.h"
#include "support/FixtureHttpServer.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// The id is what the tests look at: route links are matched by it, and openedItems() reads it
// back.
ORVXMediaModel item(const QString& id)
{
    ORVXMediaModel media;
    media.id = id;
    media.title = "Item " + id;
    return media;
}

// A resolver whose launcher and navigator only write down what they are asked.
struct Links
{
    QStringList played;
    std::shared_ptr<RecordingNavigator> navigator = std::make_shared<RecordingNavigator>();
    // Read through the lambda at each call, so a test may change it after the resolver was built.
    VideoPlayerType player = VideoPlayerType::Mpv;
    // The lambdas hold `this`, so the object has to stay where it was made. The resolver comes
    // last because it uses the members above it.
    DeepLinkResolver resolver{{
        .play = [this](const QString& url) { played.append(url); },
        .recommendations =
            [] {
                // Chosen to catch loose matching: "m 2" needs percent-decoding, and "a/m2" ends in
                // another item's whole id.
                return QList<ORVXMediaModel>{item("m1"), item("m 2"), item("m2"), item("a/m2")};
            },
        .defaultPlayer = [this] { return player; },
    }};

    // The current navigator is global. The destructor clears it, so that no later test opens pages
    // in this one's recorder.
    Links() { setCurrentNavigator(navigator); }
    ~Links() { setCurrentNavigator(nullptr); }

    QStringList openedItems() const
    {
        QStringList ids;
        // A route that is not a MediaItem would show as the id of an empty item, so it is not
        // passed over silently.
        for (const QVariant& route : navigator->routes)
            ids.append(route.value<MediaItem>().id());
        return ids;
    }
};

// The payload goes in as it is, with + and / unescaped; a case that wants them percent-encoded
// does so itself.
QString playLink(const QByteArray& payload)
{
    return "orvane://play?type=url&url=" + QString::fromLatin1(payload);
}

TEST(DeepLinkResolver, LinkForms)
{
    const QString plusSlash = "https://cdn.example/a.mkv?t=~~~&q=???";
    const QByteArray plusSlashBase64 = plusSlash.toUtf8().toBase64();
    // Without both characters the cases for + and / and for the URL-safe alphabet would pass
    // without testing anything.
    ASSERT_TRUE(plusSlashBase64.contains('+') && plusSlashBase64.contains('/'));

    struct Case
    {
        const char* name;
        QString link;
        // Whether resolve() accepts the link, not whether something plays: a play link without a
        // URL is answered true and plays nothing. False is for foreign or upper-case schemes and
        // for payloads that do not decode.
        bool answer;
        QStringList played;
        QStringList opened = {};
        // False takes the navigator away before the link is resolved.
        bool navigator = true;
    };
    // Padding is required: the 25 bytes of the ab.mkv address make 36 characters with "==" at the
    // end, and the 34 without it are refused. Decoded addresses are checked again, so a file, a
    // device or one of the application's own links does not play.
    const Case cases[] = {
        {"the scheme word plays http",
         "orvane://cdn.example/films/a.mkv",
         true,
         {"http://cdn.example/films/a.mkv"}},
        {"the scheme word with s plays https",
         "orvanes://cdn.example/films/a.mkv",
         true,
         {"https://cdn.example/films/a.mkv"}},
        {"a peer's hand-off of a URL with another inside",
         "orvanes://cdn.example/a.mkv?next=http://b.example/c",
         true,
         {"https://cdn.example/a.mkv?next=http://b.example/c"}},
        {"an upper-case scheme is not ours", "ORVANE://cdn.example/a.mkv", false, {}},
        {"another scheme", "https://cdn.example/a.mkv", false, {}},
        {"no scheme", "cdn.example/a.mkv", false, {}},
        {"a play link",
         playLink(QByteArray("http://cdn.example/a b.mkv").toBase64()),
         true,
         {"http://cdn.example/a b.mkv"}},
        {"Base64 with + and /", playLink(plusSlashBase64), true, {plusSlash}},
        {"percent-encoded Base64",
         playLink(QUrl::toPercentEncoding(QString::fromLatin1(plusSlashBase64))),
         true,
         {plusSlash}},
        {"unpadded Base64",
         playLink(QByteArray("http://cdn.example/ab.mkv").toBase64(QByteArray::OmitTrailingEquals)),
         false,
         {}},
        {"the URL-safe alphabet",
         playLink(plusSlash.toUtf8().toBase64(QByteArray::Base64UrlEncoding)),
         false,
         {}},
        {"not UTF-8", playLink(QByteArray("http://cdn.example/\xff\xfe.mkv").toBase64()), false, {}},
        {"no type",
         "orvane://play?url=" + QString::fromLatin1(QByteArray("http://a.example/x").toBase64()),
         true,
         {}},
        {"another type",
         "orvane://play?type=file&url=" + QString::fromLatin1(QByteArray("http://a.example/x").toBase64()),
         true,
         {}},
        {"no url", "orvane://play?type=url", true, {}},
        {"the last of repeated names wins",
         "orvane://play?type=file&type=url&url=" +
             QString::fromLatin1(QByteArray("http://a.example/x").toBase64()),
         true,
         {"http://a.example/x"}},
        {"a played file is refused", playLink(QByteArray("file:///etc/passwd").toBase64()), true, {}},
        {"a played internal URL is refused",
         playLink(QByteArray("orvane://play?source=x").toBase64()),
         true,
         {}},
        {"a played device is refused", playLink(QByteArray("v4l2:///dev/video0").toBase64()), true, {}},
        {"a scheme that only begins with the word", "orvanex://cdn.example/a.mkv", true, {}},
        {"no host", "orvane:/etc/passwd", true, {}},
        {"a route hit", "orvane://route/media/m2", true, {}, {"m2"}},
        {"a percent-encoded id", "orvane://route/media/m%202", true, {}, {"m 2"}},
        {"a route miss", "orvane://route/media/m9", true, {}, {}},
        {"an encoded slash stays in the id", "orvane://route/media/a%2Fm2", true, {}, {"a/m2"}},
        {"a route without navigator", "orvane://route/media/m1", true, {}, {}, false},
        {"a bare media path", "orvane://route/media/", true, {}, {}},
        {"another route", "orvane://route/album/m1", true, {}, {}},
        {"a drive link without a handler is dropped", "orvane://drive/onedrive?code=abc", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so the recorded lists hold this link's results only.
        Links links;
        // After the constructor, which has just set one.
        if (!c.navigator)
            setCurrentNavigator(nullptr);
        EXPECT_EQ(links.resolver.resolve(c.link), c.answer);
        EXPECT_EQ(links.played, c.played);
        EXPECT_EQ(links.openedItems(), c.opened);
        // Known beforehand: whether the link plays.
        EXPECT_EQ(DeepLinkResolver::plays(c.link), !c.played.isEmpty());
    }
}

TEST(DeepLinkResolver, LogLines)
{
    Links links;
    log::CaptureSink sink;
    links.resolver.resolve("orvane://route/media/m1");
    // The scheme word turns into http before the check, so the refusal below names http although
    // the link has no host.
    links.resolver.resolve("orvane:/etc/passwd");
    links.resolver.resolve(playLink(QByteArray("file:///etc/passwd").toBase64()));
    EXPECT_TRUE(sink.contains("route to path: /media/m1"));
    EXPECT_TRUE(sink.contains("refused, not a network stream: http"));
    EXPECT_TRUE(sink.contains("refused, not a network stream: file"));
    // Two of the links contain this word. The log names the scheme alone, never the refused
    // address.
    EXPECT_FALSE(sink.contains("passwd"));
}

TEST(DeepLinkResolver, DriveLinksGoToTheInstalledHandlerOnly)
{
    struct Recorder : DriveLinkHandler
    {
        void handle(const QString& link) override { links.append(link); }
        QStringList links;
    };
    log::CaptureSink sink;
    Links links;
    // No handler is installed yet. The log line names the drive but leaves out the query, which
    // carries the sign-in code.
    links.resolver.resolve("orvane://drive/onedrive?code=dropped-code&state=s");
    EXPECT_TRUE(sink.contains("drive link ignored: onedrive"));
    EXPECT_FALSE(sink.contains("dropped-code"));

    auto recorder = std::make_shared<Recorder>();
    DriveLinkHandler::installShared(recorder);
    EXPECT_TRUE(links.resolver.resolve("orvane://drive/onedrive?code=c&state=s"));
    // The handler gets the whole link unchanged, query included.
    EXPECT_EQ(recorder->links, QStringList{"orvane://drive/onedrive?code=c&state=s"});
    EXPECT_TRUE(links.played.isEmpty());

    // This was the only owner: the shared place does not keep a handler alive, so whoever installs
    // one must hold on to it.
    recorder.reset();
    EXPECT_EQ(DriveLinkHandler::shared(), nullptr) << "a handler that is gone is forgotten";
    // With the handler gone the link is still accepted, just dropped as before.
    EXPECT_TRUE(links.resolver.resolve("orvane://drive/onedrive?code=c&state=s"));
}

TEST(DeepLinkResolver, DefaultPlayerDecidesWhetherToFetchFirst)
{
    // With these two players the link is handed over as it is: it has been played by the time
    // resolve() returns, and the server sees no request.
    for (VideoPlayerType player : {VideoPlayerType::Mpv, VideoPlayerType::Iina}) {
        Links links;
        links.player = player;
        FixtureHttpServer server;
        EXPECT_TRUE(
            links.resolver.resolve("orvane://127.0.0.1:" + QString::number(server.port()) + "/a.mkv"));
        EXPECT_EQ(links.played.size(), 1);
        EXPECT_EQ(server.requestCount(), 0);
    }
}

TEST(DeepLinkResolver, FetchedLinks)
{
    // 200 KB under a video type stands for a stream that must not be taken for a text naming one.
    const QByteArray media(200 * 1024, 'x');
    struct Case
    {
        const char* name;
        VideoPlayerType player;
        QByteArray path;
        FixtureHttpServer::Response answer;
        // Relative texts are on the fixture server; empty: nothing plays.
        QString played;
    };
    // In the first case the comment line and the file address are skipped, the third line is
    // trimmed and played, and the later web line is ignored. Where the answer names no http or
    // https address, the link itself plays, so a failed fetch still gives the viewer something.
    const Case cases[] = {
        {".strm: the first web line", VideoPlayerType::Mpv, "/a.strm",
         FixtureHttpServer::Response::make(
             200, "#EXTM3U\nfile:///etc/passwd\n  https://cdn.example/real.mkv \nhttp://b.example/x\n"),
         "https://cdn.example/real.mkv"},
        {".strm: no web line plays the link", VideoPlayerType::Mpv, "/b.strm",
         FixtureHttpServer::Response::make(200, "file:///etc/passwd\nrtsp://camera.example/live\n"),
         "/b.strm"},
        {".strm: a missing file plays the link", VideoPlayerType::Mpv, "/c.strm",
         FixtureHttpServer::Response::make(404, "not here"), "/c.strm"},
        {".strm is read whatever the player", VideoPlayerType::Vlc, "/d.strm",
         FixtureHttpServer::Response::make(200, "http://cdn.example/d.mkv\n"), "http://cdn.example/d.mkv"},
        {"vlc: a text answer naming the stream", VideoPlayerType::Vlc, "/e",
         FixtureHttpServer::Response::make(200, "\n  https://cdn.example/e.mkv\n"),
         "https://cdn.example/e.mkv"},
        {"vlc: a media body plays the link", VideoPlayerType::Vlc, "/f.mkv",
         FixtureHttpServer::Response::make(200, media, "video/x-matroska"), "/f.mkv"},
        {"vlc: an error page plays the link", VideoPlayerType::Vlc, "/g.mkv",
         FixtureHttpServer::Response::make(404, "<html>gone</html>", "text/html"), "/g.mkv"},
        {"vlc: a text naming a file plays the link", VideoPlayerType::Vlc, "/h",
         FixtureHttpServer::Response::make(200, "file:///etc/passwd"), "/h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Links links;
        links.player = c.player;
        FixtureHttpServer server;
        server.on("GET", c.path, c.answer);
        const QString origin = "127.0.0.1:" + QString::number(server.port());
        EXPECT_TRUE(links.resolver.resolve("orvane://" + origin + c.path));
        // The request needs the event loop, so the result comes after resolve() has returned.
        ASSERT_TRUE(waitUntil([&] { return !links.played.isEmpty(); }, std::chrono::seconds(30)));
        // The link is fetched once, also when the answer is of no use.
        EXPECT_EQ(server.requestsTo(c.path).size(), 1);
        const QString expected = c.played.startsWith('/') ? "http://" + origin + c.played : c.played;
        EXPECT_EQ(links.played, QStringList{expected});
    }
}

} // namespace
