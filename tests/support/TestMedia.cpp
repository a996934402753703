/*
 * Makes the media files tests ask for, by running ffmpeg or writing SubRip text, and keeps them in
 * one folder of the build tree. The public methods put together ffmpeg arguments from shared
 * pieces (a tone, a picture, the h264 settings) and hand them to a cache, which answers with the
 * path of a file already there or makes it first. Picture and sound come from ffmpeg's own
 * generators, so no input media is needed. A failure ends in an exception, not in an empty path.
 */
#include "support/TestMedia.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

#include <cstdio>
#include <functional>
#include <stdexcept>

namespace orvane::test {

namespace {

[[noreturn]] void failMedia(const QString& message)
{
    throw std::runtime_error(("test media: " + message).toStdString());
}

// The recipe is part of the name, so changing how a file is made never reuses a stale one.
QString cached(const QString& stem, const QString& extension, const QByteArray& recipe,
               const std::function<void(const QString&)>& make)
{
    // Ten hex digits of the SHA-1 go into the name, which is the sole link between a file and its
    // recipe.
    const QString hash = QCryptographicHash::hash(recipe, QCryptographicHash::Sha1).toHex().left(10);
    const QString path = TestMedia::directory() + '/' + stem + '-' + hash + '.' + extension;
    if (QFile::exists(path))
        return path;
    // ffmpeg picks the container by the extension, so the temporary name keeps it last.
    const QString temporary = TestMedia::directory() + "/." + stem + '-' +
                              QUuid::createUuid().toString(QUuid::Id128) + '.' + extension;
    make(temporary);
    // On POSIX systems std::rename replaces an existing target, where QFile::rename would refuse.
    // Two processes that both found the file missing can therefore both finish, the later one
    // replacing the earlier one's file.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        failMedia("cannot move " + temporary + " to " + path);
    }
    return path;
}

QString textFile(const QString& stem, const QString& extension, const QByteArray& text)
{
    return cached(stem, extension, text, [&](const QString& temporary) {
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            failMedia("cannot write " + temporary + ": " + file.errorString());
    });
}

QString ffmpegFile(const QString& stem, const QString& extension, const QStringList& arguments)
{
    // The recipe is the caller's arguments alone. The options added below and ffmpeg itself are
    // not in it, so after a change to those, files made earlier are still reused.
    return cached(stem, extension, arguments.join('\n').toUtf8(), [&](const QString& temporary) {
        const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
        if (ffmpeg.isEmpty())
            failMedia("ffmpeg is not installed; tests make their media with it (Debian package ffmpeg, "
                      "installed by scripts/deps.sh)");
        QProcess process;
        process.start(ffmpeg, QStringList{"-nostdin", "-loglevel", "error", "-y"} + arguments +
                                  QStringList{temporary});
        // False after two minutes, and also when ffmpeg could not be started at all.
        const bool finished = process.waitForFinished(120'000);
        if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            process.kill();
            process.waitForFinished();
            QFile::remove(temporary);
            failMedia("ffmpeg failed making " + stem + ": " +
                      QString::fromUtf8(process.readAllStandardError()));
        }
    });
}

// Gives one more ffmpeg input. Lists added together number their inputs in that order, which the
// -map options rely on.
QStringList tone(int frequency, int seconds)
{
    return {"-f", "lavfi", "-i",
            QStringLiteral("sine=frequency=%1:duration=%2:sample_rate=48000").arg(frequency).arg(seconds)};
}

QStringList picture(const QString& size, int seconds)
{
    return {"-f", "lavfi", "-i",
            QStringLiteral("testsrc2=duration=%1:size=%2:rate=25").arg(seconds).arg(size)};
}

// At the picture's 25 frames a second, -g 25 puts keyframes at most one second apart.
const QStringList h264 = {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "25"};

QString subtitle(const QString& stem, const char* first, const char* second)
{
    return textFile(stem, "srt",
                    QByteArray("1\n00:00:00,500 --> 00:00:02,000\n") + first +
                        "\n\n2\n00:00:02,500 --> 00:00:04,500\n" + second + "\n");
}

} // namespace

QString TestMedia::directory()
{
    const QString path = QStringLiteral(ORVANE_BINARY_DIR "/test-media");
    if (!QDir().mkpath(path))
        failMedia("cannot create " + path);
    return path;
}

QString TestMedia::multiTrackVideo()
{
    const QString english = subtitle("subtitle-eng", "Hello from the first line.", "The second line.");
    const QString chinese = subtitle("subtitle-chi", "你好，第一行。", "第二行。");
    // Inputs are numbered as they are added: the picture is 0, the tones 1 and 2, the subtitles 3
    // and 4. The subtitle paths hold the hash of their text, so changing a cue also renames this
    // video and has it made again.
    QStringList arguments = picture("640x360", 5) + tone(440, 5) + tone(660, 5);
    arguments += {"-i",  english, "-i",  chinese, "-map", "0:v",  "-map",
                  "1:a", "-map",  "2:a", "-map",  "3:s",  "-map", "4:s"};
    arguments += h264;
    arguments += {"-c:a", "aac", "-ac:a:0", "2", "-ac:a:1", "1", "-c:s", "srt"};
    arguments += {"-metadata:s:a:0", "language=eng", "-metadata:s:a:0", "title=English",
                  "-metadata:s:a:1", "language=jpn", "-metadata:s:a:1", "title=Japanese",
                  "-metadata:s:s:0", "language=eng", "-metadata:s:s:0", "title=English",
                  "-metadata:s:s:1", "language=chi", "-metadata:s:s:1", "title=Chinese"};
    return ffmpegFile("multitrack", "mkv", arguments);
}

QString TestMedia::audioOnly()
{
    return ffmpegFile("audio", "m4a",
                      tone(440, 5) + QStringList{"-c:a", "aac", "-metadata", "title=Test Tone"});
}

QString TestMedia::smallVideo()
{
    return ffmpegFile("small", "mp4",
                      picture("320x180", 2) + tone(440, 2) + h264 +
                          QStringList{"-c:a", "aac", "-shortest", "-movflags", "+faststart"});
}

QString TestMedia::indexAtEndVideo()
{
    // Without +faststart the mp4 index is written after the media. At 4 Mb/s, 4 s come to about 2
    // MB.
    return ffmpegFile("index-at-end", "mp4",
                      picture("640x360", 4) + tone(440, 4) + h264 +
                          QStringList{"-b:v", "4M", "-c:a", "aac", "-shortest"});
}

QString TestMedia::longVideo()
{
    return ffmpegFile("long", "mkv",
                      picture("320x180", 60) + tone(440, 60) + h264 + QStringList{"-c:a", "aac"});
}

QString TestMedia::liveChannel()
{
    // Video at 200k and audio at 64k stay below the 400k mux rate, and null packets fill the rest.
    // 400 kb/s is 50,000 bytes a second, so 30 s are about 1.5 MB and the middle byte lies near 15
    // s.
    return ffmpegFile("live-channel", "ts",
                      picture("320x180", 30) + tone(440, 30) + h264 +
                          QStringList{"-b:v", "200k", "-minrate", "200k", "-maxrate", "200k", "-bufsize",
                                      "100k", "-c:a", "aac", "-b:a", "64k", "-muxrate", "400k"});
}

QString TestMedia::externalSubtitle()
{
    return subtitle("external", "An external subtitle.", "Its second cue.");
}

QString TestMedia::externalAudio()
{
    return ffmpegFile("external-audio", "m4a", tone(880, 5) + QStringList{"-c:a", "aac"});
}

} // namespace orvane::test
