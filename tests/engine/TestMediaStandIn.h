/*
 * Makes small media files with the ffmpeg program on first use and returns their paths. The public
 * methods each name a file and supply the arguments for it; make runs ffmpeg only when that file
 * does not exist yet, so later calls and later runs reuse it. Files are written under a unique
 * temporary name and renamed when complete, so a reader never opens a half-written one under the
 * final name. A failure throws std::runtime_error.
 */
#pragma once

// Private stand-in for the shared test media, until the test kit is merged.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <stdexcept>

namespace orvane::test {

class TestMedia
{
public:
    // Inputs 0 to 4 are the picture, two tones and two subtitle files, mapped in that order. The
    // metadata options count within each kind of stream: a:0 is the 440 Hz stereo track in
    // English, a:1 the 660 Hz mono track in Japanese, s:0 and s:1 the English and Chinese
    // subtitles. With 25 pictures a second, "-g 25" puts a key frame at least once a second, which
    // gives seeks near targets.
    static QString multiTrackVideo()
    {
        // The subtitle files are written inside the function, so they are made only when the video
        // itself has to be.
        return make("multi.mkv", [](const QString& out) {
            const QString en = directory() + "/sub-en.srt";
            const QString zh = directory() + "/sub-zh.srt";
            writeSrt(en, "Hello");
            writeSrt(zh, "Ni hao");
            return QStringList{"-f",
                               "lavfi",
                               "-i",
                               "testsrc2=duration=5:size=640x360:rate=25",
                               "-f",
                               "lavfi",
                               "-i",
                               "sine=frequency=440:duration=5",
                               "-f",
                               "lavfi",
                               "-i",
                               "sine=frequency=660:duration=5",
                               "-i",
                               en,
                               "-i",
                               zh,
                               "-map",
                               "0",
                               "-map",
                               "1",
                               "-map",
                               "2",
                               "-map",
                               "3",
                               "-map",
                               "4",
                               "-c:v",
                               "libx264",
                               "-g",
                               "25",
                               "-c:a",
                               "aac",
                               "-ac:a:0",
                               "2",
                               "-ac:a:1",
                               "1",
                               "-c:s",
                               "srt",
                               "-metadata:s:a:0",
                               "language=eng",
                               "-metadata:s:a:0",
                               "title=English",
                               "-metadata:s:a:1",
                               "language=jpn",
                               "-metadata:s:a:1",
                               "title=Japanese",
                               "-metadata:s:s:0",
                               "language=eng",
                               "-metadata:s:s:0",
                               "title=English",
                               "-metadata:s:s:1",
                               "language=chi",
                               "-metadata:s:s:1",
                               "title=Chinese",
                               out};
        });
    }
    static QString audioOnly()
    {
        return make("tone.m4a", [](const QString& out) {
            return QStringList{"-f",   "lavfi", "-i",        "sine=frequency=440:duration=5",
                               "-c:a", "aac",   "-metadata", "title=Test Tone",
                               out};
        });
    }
    // The faststart flag moves the index to the front of the file, so a player can begin before it
    // has read to the end.
    static QString smallVideo()
    {
        return make("small.mp4", [](const QString& out) {
            return QStringList{
                "-f",        "lavfi",     "-i",         "testsrc2=duration=2:size=320x180:rate=25",
                "-f",        "lavfi",     "-i",         "sine=duration=2",
                "-c:v",      "libx264",   "-c:a",       "aac",
                "-shortest", "-movflags", "+faststart", out};
        });
    }
    // Plain text that needs no ffmpeg, so it does not go through make, but an existing file is
    // reused here as well.
    static QString externalSubtitle()
    {
        const QString path = directory() + "/external.srt";
        if (!QFile::exists(path))
            writeSrt(path, "External");
        return path;
    }
    static QString externalAudio()
    {
        return make("extra.m4a", [](const QString& out) {
            return QStringList{"-f", "lavfi", "-i", "sine=frequency=880:duration=5", "-c:a", "aac", out};
        });
    }
    static QString directory()
    {
        const QString dir = QStringLiteral(ORVANE_BINARY_DIR) + "/test-media-engine";
        QDir().mkpath(dir);
        return dir;
    }

private:
    // Writes two cues with half a second of nothing between them: "Hello" gives "Hello" from 0 to
    // 2 seconds and "Hello again" from 2.5 to 4.5.
    static void writeSrt(const QString& path, const char* text)
    {
        const QString temp = path + "." + QUuid::createUuid().toString(QUuid::Id128);
        QFile file(temp);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write subtitle");
        file.write(QByteArray("1\n00:00:00,000 --> 00:00:02,000\n") + text +
                   "\n\n2\n00:00:02,500 --> 00:00:04,500\n" + text + " again\n");
        file.close();
        // QFile::rename does not replace an existing file, so the old one has to go first.
        QFile::remove(path);
        QFile::rename(temp, path);
    }

    template <class Args>
    static QString make(const QString& name, Args args)
    {
        const QString path = directory() + "/" + name;
        // Only the name is checked. After a change to the arguments the old file must be deleted,
        // or the tests go on using it.
        if (QFile::exists(path))
            return path;
        // The unique part goes in front so that the extension stays last: ffmpeg chooses the
        // container from it.
        const QString temp = directory() + "/" + QUuid::createUuid().toString(QUuid::Id128) + "-" + name;
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", QStringList{"-nostdin", "-loglevel", "error", "-y"} + args(temp));
        // A program that could not be started also makes waitForFinished return false, so a
        // missing ffmpeg ends here too.
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
            throw std::runtime_error("ffmpeg failed: " + ffmpeg.readAllStandardError().toStdString());
        // If another process has put the file in place meanwhile, the rename fails and that file
        // is kept; the next line then removes the leftover copy. After a successful rename there
        // is nothing left to remove.
        QFile::rename(temp, path);
        QFile::remove(temp);
        return path;
    }
};

} // namespace orvane::test
