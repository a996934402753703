/*
 * Checks the generated clips by letting ffprobe read them, from disk and over HTTP. probe turns a
 * path or a URL into ffprobe's JSON, and describeStreams shortens that to one line per stream for
 * comparison with a table. The streaming test also looks at the requests the fixture server
 * recorded, and the last test compares file times to see that a clip is not made twice.
 */
#include "support/TestMedia.h"
#include "support/FixtureHttpServer.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <functional>

namespace orvane::test {
namespace {

// Works for anything ffprobe can open, URLs included. Failures are recorded without stopping the
// caller, which then gets an empty object and so sees no streams.
QJsonObject probe(const QString& path)
{
    const QString ffprobe = QStandardPaths::findExecutable("ffprobe");
    if (ffprobe.isEmpty()) {
        ADD_FAILURE() << "ffprobe is not installed (Debian package ffmpeg)";
        return {};
    }
    QProcess process;
    process.start(ffprobe, {"-v", "error", "-show_streams", "-show_format", "-of", "json", path});
    EXPECT_TRUE(process.waitForFinished(30'000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// One line per stream: "type codec language title".
QStringList describeStreams(const QJsonObject& probed)
{
    QStringList lines;
    for (const QJsonValue& value : probed["streams"].toArray()) {
        const QJsonObject stream = value.toObject();
        const QJsonObject tags = stream["tags"].toObject();
        // A missing tag becomes an empty string and would leave spaces at the end: an untagged
        // video stream joins to "video h264" and two spaces, which trimmed() removes.
        lines << QStringList{stream["codec_type"].toString(), stream["codec_name"].toString(),
                             tags["language"].toString(), tags["title"].toString()}
                     .join(' ')
                     .trimmed();
    }
    return lines;
}

TEST(TestMedia, MakesTheAdvertisedStreams)
{
    struct Case
    {
        const char* name;
        // A function and not a path, so that each clip is made inside its own row, under that
        // row's trace.
        std::function<QString()> make;
        QStringList streams;
        double seconds;
    };
    const Case cases[] = {
        {"multi-track video",
         TestMedia::multiTrackVideo,
         {"video h264", "audio aac eng English", "audio aac jpn Japanese", "subtitle subrip eng English",
          "subtitle subrip chi Chinese"},
         5},
        {"audio only", TestMedia::audioOnly, {"audio aac und"}, 5},
        {"small video", TestMedia::smallVideo, {"video h264 und", "audio aac und"}, 2},
        {"long video", TestMedia::longVideo, {"video h264", "audio aac"}, 60},
        {"live channel", TestMedia::liveChannel, {"video h264", "audio aac"}, 30},
        {"external subtitle", TestMedia::externalSubtitle, {"subtitle subrip"}, 0},
        {"external audio", TestMedia::externalAudio, {"audio aac und"}, 5},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QString path = test.make();
        ASSERT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
        EXPECT_TRUE(path.startsWith(TestMedia::directory()));

        const QJsonObject probed = probe(path);

        EXPECT_EQ(describeStreams(probed), test.streams);
        // A row with 0 seconds, the subtitle, makes no claim about length. ffprobe writes the
        // duration as text, hence the detour through a string; for 5 seconds, 4.8 to 5.2 pass.
        if (test.seconds > 0) {
            EXPECT_NEAR(probed["format"].toObject()["duration"].toString().toDouble(), test.seconds, 0.2);
        }
    }
}

TEST(TestMedia, MultiTrackVideoHasTheAdvertisedPictureAndLayouts)
{
    const QJsonArray streams = probe(TestMedia::multiTrackVideo())["streams"].toArray();
    // Stops here on a wrong count, before the streams are picked by position: 0 is the video, 1
    // the English audio in stereo, 2 the Japanese in mono.
    ASSERT_EQ(streams.size(), 5);
    const QJsonObject video = streams[0].toObject();
    EXPECT_EQ(video["width"].toInt(), 640);
    EXPECT_EQ(video["height"].toInt(), 360);
    EXPECT_EQ(video["r_frame_rate"].toString(), "25/1");
    EXPECT_EQ(streams[1].toObject()["channels"].toInt(), 2);
    EXPECT_EQ(streams[2].toObject()["channels"].toInt(), 1);
}

// ffmpeg's HTTP client is the one libmpv streams with: it must read and seek the clip from
// the fixture server with byte ranges.
TEST(TestMedia, StreamsFromTheFixtureServer)
{
    FixtureHttpServer server;
    ASSERT_TRUE(server.serveFile("/clip.mkv", TestMedia::multiTrackVideo(), "video/x-matroska"));

    // probe blocks this thread without running its event loop, so the server has to answer
    // independently of it.
    const QJsonObject probed = probe(server.url("/clip.mkv").toString());

    EXPECT_EQ(probed["streams"].toArray().size(), 5);
    const QList<HttpRequest> requests = server.requestsTo("/clip.mkv");
    ASSERT_FALSE(requests.isEmpty());
    // An open range from the first byte shows that the client asked for ranges from its very first
    // request.
    EXPECT_TRUE(requests.first().header("Range").startsWith("bytes=0-"));
}

TEST(TestMedia, ReusesFilesItAlreadyMade)
{
    const QString path = TestMedia::audioOnly();
    // Taken before the second call, so a clip written again would show a later time even under the
    // same path.
    const QDateTime made = QFileInfo(path).lastModified();

    EXPECT_EQ(TestMedia::audioOnly(), path);
    EXPECT_EQ(QFileInfo(path).lastModified(), made);
}

} // namespace
} // namespace orvane::test
