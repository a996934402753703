#pragma once

#include "support/FixtureHttpServer.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <chrono>

namespace orvane::test {

// The test clips as network streams from 127.0.0.1, with byte ranges: engines play
// nothing else. One server for the whole test process; the clips are made before its
// threads start (a ThreadSanitizer build cannot start ffmpeg from a process that already
// runs several threads).
class ClipServer
{
public:
    static ClipServer& shared()
    {
        static ClipServer server;
        return server;
    }

    QString smallVideo() const { return url("/small.mp4"); }
    QString multiTrackVideo() const { return url("/multi-track.mkv"); }
    QString audioOnly() const { return url("/audio-only.m4a"); }
    QString externalAudio() const { return url("/external-audio.m4a"); }
    // The mp4 with its index at the end, from a server that answers every request with the
    // whole file (200, ranges ignored): it opens, and nothing in it can be played.
    QString indexAtEndWithoutRanges() const { return url("/index-at-end.mp4"); }
    // The start of that mp4, then nothing more until the client leaves.
    QString stalledStream() const { return url("/stalled.mp4"); }
    // The minute-long Matroska clip, of which only the first quarter comes: it plays for
    // fifteen seconds (libvlc only once its ten-second network cache is full), and then
    // nothing more comes until the client leaves.
    QString stallsAfterPlaying() const { return url("/stalls-after-playing.mkv"); }
    // A live channel: the transport stream sent as it plays, a fifth of a second at a time,
    // with no length (chunked), from its start for each request.
    QString liveChannel() const { return url("/live.ts"); }
    // The small clip, answered whole after a pause.
    QString slowStart(std::chrono::milliseconds pause) const
    {
        return url("/slow.mp4") + QStringLiteral("?pause=%1").arg(pause.count());
    }

    FixtureHttpServer& server() { return server_; }

    // The first `share` of a file's bytes, then nothing more until the client leaves. A
    // Matroska file's bytes follow its time, so the share is also that of its play time.
    static FixtureHttpServer::Response stallingAfter(const QString& file, double share, QByteArray type)
    {
        const QByteArray bytes = readAll(file);
        const auto cut = qsizetype(double(bytes.size()) * share);
        FixtureHttpServer::Response stalling;
        stalling.headers = {{"Content-Type", std::move(type)}};
        stalling.chunks = {bytes.first(cut), bytes.sliced(cut)};
        stalling.chunkDelay = std::chrono::hours(1);
        return stalling;
    }

private:
    struct Files
    {
        QString small = TestMedia::smallVideo();
        QString multiTrack = TestMedia::multiTrackVideo();
        QString audioOnly = TestMedia::audioOnly();
        QString externalAudio = TestMedia::externalAudio();
        QString indexAtEnd = TestMedia::indexAtEndVideo();
        QString longVideo = TestMedia::longVideo();
        QString liveChannel = TestMedia::liveChannel();
    };

    ClipServer()
    {
        server_.serveFile("/small.mp4", files_.small, "video/mp4");
        server_.serveFile("/multi-track.mkv", files_.multiTrack, "video/x-matroska");
        server_.serveFile("/audio-only.m4a", files_.audioOnly, "audio/mp4");
        server_.serveFile("/external-audio.m4a", files_.externalAudio, "audio/mp4");
        const QByteArray indexAtEnd = readAll(files_.indexAtEnd);
        server_.on("GET", "/index-at-end.mp4",
                   FixtureHttpServer::Response::make(200, indexAtEnd, "video/mp4"));
        FixtureHttpServer::Response stalled;
        stalled.headers = {{"Content-Type", "video/mp4"}};
        stalled.chunks = {indexAtEnd.first(64 * 1024), indexAtEnd.sliced(64 * 1024)};
        stalled.chunkDelay = std::chrono::hours(1);
        server_.on("GET", "/stalled.mp4", stalled);
        server_.on("GET", "/stalls-after-playing.mkv",
                   stallingAfter(files_.longVideo, 0.25, "video/x-matroska"));
        server_.on("GET", "/live.ts", atItsRate(readAll(files_.liveChannel), 30, "video/mp2t"));
        const QByteArray small = readAll(files_.small);
        server_.on("GET", "/slow.mp4", [small](const FixtureHttpServer::Request& request) {
            FixtureHttpServer::Response answer = FixtureHttpServer::Response::make(200, small, "video/mp4");
            answer.delay = std::chrono::milliseconds(request.urlQuery().queryItemValue("pause").toLongLong());
            return answer;
        });
    }

    // A constant-rate stream of `seconds` sent in pieces of a fifth of a second, each when the
    // one before has had its time.
    static FixtureHttpServer::Response atItsRate(const QByteArray& bytes, int seconds, QByteArray type)
    {
        constexpr auto piece = std::chrono::milliseconds(200);
        const qsizetype pieces = seconds * (std::chrono::milliseconds(std::chrono::seconds(1)) / piece);
        const qsizetype size = (bytes.size() + pieces - 1) / pieces;
        FixtureHttpServer::Response live;
        live.headers = {{"Content-Type", std::move(type)}};
        for (qsizetype at = 0; at < bytes.size(); at += size)
            live.chunks.append(bytes.mid(at, size));
        live.chunkDelay = piece;
        return live;
    }

    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    QString url(const char* path) const { return server_.url(QString::fromLatin1(path)).toString(); }

    Files files_;
    FixtureHttpServer server_;
};

} // namespace orvane::test
