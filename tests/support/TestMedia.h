#pragma once

#include <QString>

namespace orvane::test {

// Short media made with ffmpeg into the build folder the first time a test asks for it and
// reused by later runs. Each file is written under a temporary name and renamed into place,
// so test processes running side by side never see half a file. Missing or failing ffmpeg
// throws std::runtime_error, which fails the calling test with the reason.
class TestMedia
{
public:
    // 5 s Matroska, testsrc2 picture 640x360, h264 at 25 fps with a keyframe each second;
    // audio: aac stereo "eng" titled "English", aac mono "jpn" titled "Japanese";
    // subtitles: SubRip "eng" titled "English", SubRip "chi" titled "Chinese".
    static QString multiTrackVideo();
    // 5 s aac tone (440 Hz) in .m4a, titled "Test Tone".
    static QString audioOnly();
    // 2 s mp4, 320x180 h264 at 25 fps with an aac tone, index at the front for streaming.
    static QString smallVideo();
    // 4 s mp4, 640x360 h264 at 4 Mb/s with an aac tone, its index at the end (not made for
    // streaming) and more than a MiB: more than a player keeps of a stream it cannot seek in.
    static QString indexAtEndVideo();
    // 60 s Matroska, 320x180 h264 at 25 fps with a keyframe each second and an aac tone: for
    // checks that must not see the end come on a loaded machine.
    static QString longVideo();
    // 30 s MPEG transport stream as a television channel sends it: 320x180 h264 at 25 fps
    // with a keyframe each second and an aac tone, at a constant rate, so that equal shares
    // of its bytes are equal shares of its time.
    static QString liveChannel();
    // A SubRip file with two cues within the first 5 s.
    static QString externalSubtitle();
    // 5 s aac tone (880 Hz) in .m4a, for loading as an extra audio track.
    static QString externalAudio();

    static QString directory();
};

} // namespace orvane::test
