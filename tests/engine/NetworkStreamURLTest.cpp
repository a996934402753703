// The one check every engine makes before it plays a URL: network streams only, parsed.
#include "engine/NetworkStreamURL.h"

#include <gtest/gtest.h>

using namespace orvane;

// Acceptance and the text handed to an engine are checked together: an accepted URL comes out
// normalized, with its scheme in lower case and a space written as %20.
TEST(NetworkStreamURL, OnlyNetworkStreamsArePlayable)
{
    struct Row
    {
        const char* text;
        const char* played; // nullptr: refused
    };
    const Row rows[] = {
        {"http://127.0.0.1:8096/a.mkv", "http://127.0.0.1:8096/a.mkv"},
        {"HTTPS://media.example/a b.mkv", "https://media.example/a%20b.mkv"},
        {"rtsp://cam.example:554/live", "rtsp://cam.example:554/live"},
        {"rtsps://cam.example/live", "rtsps://cam.example/live"},
        {"rtmp://tv.example/app/key", "rtmp://tv.example/app/key"},
        {"rtmps://tv.example/app/key", "rtmps://tv.example/app/key"},
        {"rtp://239.0.0.1:5004", "rtp://239.0.0.1:5004"},
        {"udp://@239.0.0.1:1234", "udp://@239.0.0.1:1234"},
        {"udp://@:1234", "udp://@:1234"},
        {"mms://tv.example/s", "mms://tv.example/s"},
        {"mmsh://tv.example/s", "mmsh://tv.example/s"},
        {"srt://tv.example:9000", "srt://tv.example:9000"},
        // Files, devices and the engines' own protocols.
        {"file:///etc/passwd", nullptr},
        {"/home/user/a.mkv", nullptr},
        {"a.mkv", nullptr},
        {"lavfi://sine", nullptr},
        {"av://lavfi:sine", nullptr},
        {"v4l2:///dev/video0", nullptr},
        {"edl://%10%/etc/hosts", nullptr},
        {"fd://0", nullptr},
        {"memory://abc", nullptr},
        {"dvb://1", nullptr},
        {"screen://", nullptr},
        {"ftp://media.example/a.mkv", nullptr},
        {"orvane://play?source=x", nullptr},
        // Parsed, not matched by its beginning.
        {"httpx://media.example/a.mkv", nullptr},
        {"http:/etc/passwd", nullptr},
        {"http://", nullptr},
        {"udp://", nullptr},
        {" http://media.example/a.mkv", nullptr},
        {"http://media.example/a.mkv\nfile:///etc/passwd", nullptr},
        // The C1 controls too: U+0085 breaks a line for some readers.
        {"http://media.example/a.mkv\xc2\x85" "file:///etc/passwd", nullptr},
        {"http://media.example/\xc2\x8a.mkv", nullptr},
        {"", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The rows are UTF-8, so the bytes c2 85 arrive as the single character U+0085.
        const std::optional<QUrl> url = NetworkStreamURL::parse(QString::fromUtf8(row.text));
        // A mismatch ends the test here, so the comparison below is reached only when the row has
        // an expected text.
        ASSERT_EQ(url.has_value(), row.played != nullptr);
        if (url) {
            EXPECT_EQ(NetworkStreamURL::engineText(*url), QString::fromUtf8(row.played));
        }
    }
}
