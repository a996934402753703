#include "DemoClips.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSaveFile>

#include <stdexcept>

namespace orvane::demo {

namespace {

// The picture source of each clip, an ffmpeg test pattern.
QString videoSource(const DemoClip& clip, int index)
{
    static const char* patterns[] = {"testsrc2", "smptehdbars", "testsrc"};
    return QStringLiteral("%1=size=%2x%3:rate=25:duration=%4")
        .arg(QLatin1String(patterns[index % 3]))
        .arg(clip.width)
        .arg(clip.height)
        .arg(clip.seconds);
}

QString subtitleText(int seconds)
{
    QString text;
    for (int cue = 0; cue * 5 < seconds; ++cue) {
        const int from = cue * 5;
        text += QStringLiteral("%1\n00:00:%2,000 --> 00:00:%3,000\nDemo subtitle %1\n\n")
                    .arg(cue + 1)
                    .arg(from % 60, 2, 10, QLatin1Char('0'))
                    .arg((from + 4) % 60, 2, 10, QLatin1Char('0'));
    }
    return text;
}

QStringList ffmpegArguments(const DemoClip& clip, int index, const QString& subtitles, const QString& output)
{
    QStringList arguments{"-hide_banner", "-loglevel", "error", "-y",
                          "-f",           "lavfi",     "-i",    videoSource(clip, index)};
    for (int track = 0; track < clip.audioLanguages.size(); ++track) {
        const QString tone =
            QStringLiteral("sine=frequency=%1:duration=%2").arg(440 + 220 * track).arg(clip.seconds);
        arguments += QStringList{"-f", "lavfi", "-i", tone};
    }
    if (clip.hasSubtitles)
        arguments += QStringList{"-i", subtitles};
    const int inputs = 1 + int(clip.audioLanguages.size()) + (clip.hasSubtitles ? 1 : 0);
    for (int input = 0; input < inputs; ++input)
        arguments += QStringList{"-map", QString::number(input)};
    // A keyframe each second, so that seeking lands where asked. The fastest preset: the clips
    // are made on a fresh build folder's first test run, where "veryfast" took three times the
    // CPU (about 11 s for the three) for files a third the size.
    arguments += QStringList{"-c:v",    "libx264", "-preset", "ultrafast", "-crf", "30",   "-pix_fmt",
                             "yuv420p", "-g",      "25",      "-c:a",      "aac",  "-b:a", "64k"};
    for (int track = 0; track < clip.audioLanguages.size(); ++track) {
        arguments += QStringList{QStringLiteral("-metadata:s:a:%1").arg(track),
                                 QStringLiteral("language=%1").arg(clip.audioLanguages.at(track))};
    }
    if (clip.hasSubtitles)
        arguments += QStringList{"-c:s", "srt", "-metadata:s:s:0", "language=eng"};
    // The index at the front, so that the player can start before it has the whole file.
    if (clip.container == QLatin1String("mp4"))
        arguments += QStringList{"-movflags", "+faststart"};
    const QString format =
        clip.container == QLatin1String("mkv") ? QStringLiteral("matroska") : clip.container;
    arguments += QStringList{"-f", format, output};
    return arguments;
}

void make(const DemoClip& clip, int index, const QString& folder)
{
    const QString target = folder + QLatin1Char('/') + clip.fileName;
    const QString partial = target + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    QString subtitles;
    if (clip.hasSubtitles) {
        subtitles = target + QStringLiteral(".%1.srt").arg(QCoreApplication::applicationPid());
        QSaveFile file(subtitles);
        if (!file.open(QIODevice::WriteOnly) || file.write(subtitleText(clip.seconds).toUtf8()) < 0 ||
            !file.commit())
            throw std::runtime_error("cannot write " + subtitles.toStdString());
    }
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"), ffmpegArguments(clip, index, subtitles, partial));
    const bool started = ffmpeg.waitForStarted();
    const bool finished = started && ffmpeg.waitForFinished(300'000);
    if (!subtitles.isEmpty())
        QFile::remove(subtitles);
    if (!started)
        throw std::runtime_error("ffmpeg is not installed (Debian package ffmpeg)");
    if (!finished || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        QFile::remove(partial);
        throw std::runtime_error("ffmpeg failed to make " + clip.fileName.toStdString() + ": " +
                                 ffmpeg.readAll().toStdString());
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target) && !QFileInfo::exists(target))
        throw std::runtime_error("cannot move the clip into " + target.toStdString());
    QFile::remove(partial);
}

} // namespace

QList<DemoClip> DemoClips::specifications()
{
    // The version in the names makes a changed specification a new file.
    return {
        {"demo-1-a.mp4", "mp4", "video/mp4", 60, 640, 360, {"eng"}, false, nullptr},
        {"demo-1-b.mkv", "mkv", "video/x-matroska", 45, 640, 360, {"eng", "jpn"}, true, nullptr},
        {"demo-1-c.mp4", "mp4", "video/mp4", 30, 480, 270, {"eng"}, false, nullptr},
    };
}

QList<DemoClip> DemoClips::prepare(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot make the clip folder " + folder.toStdString());
    // Servers started side by side (tests run in parallel) would each make the same clips:
    // the first makes them while the others wait, then they all read them. No stale time: a
    // living server holds the lock however long ffmpeg takes; a dead one's lock is taken over.
    QLockFile making(folder + QStringLiteral("/.making.lock"));
    making.setStaleLockTime(0);
    if (!making.lock())
        throw std::runtime_error("cannot lock the clip folder " + folder.toStdString());
    QList<DemoClip> clips = specifications();
    for (int index = 0; index < clips.size(); ++index) {
        DemoClip& clip = clips[index];
        QFile file(folder + QLatin1Char('/') + clip.fileName);
        if (!file.exists())
            make(clip, index, folder);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + file.fileName().toStdString());
        clip.bytes = std::make_shared<const QByteArray>(file.readAll());
    }
    return clips;
}

} // namespace orvane::demo
