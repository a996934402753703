#pragma once

#include "support/FixtureHttpServer.h"
#include "support/TestMedia.h"

#include <QString>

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

    FixtureHttpServer& server() { return server_; }

private:
    struct Files
    {
        QString small = TestMedia::smallVideo();
        QString multiTrack = TestMedia::multiTrackVideo();
        QString audioOnly = TestMedia::audioOnly();
        QString externalAudio = TestMedia::externalAudio();
    };

    ClipServer()
    {
        server_.serveFile("/small.mp4", files_.small, "video/mp4");
        server_.serveFile("/multi-track.mkv", files_.multiTrack, "video/x-matroska");
        server_.serveFile("/audio-only.m4a", files_.audioOnly, "audio/mp4");
        server_.serveFile("/external-audio.m4a", files_.externalAudio, "audio/mp4");
    }

    QString url(const char* path) const { return server_.url(QString::fromLatin1(path)).toString(); }

    Files files_;
    FixtureHttpServer server_;
};

} // namespace orvane::test
