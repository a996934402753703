#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace orvane::demo {

// One short video every playable item of the library plays in turn.
struct DemoClip
{
    QString fileName;
    QString container;
    QString mimeType;
    int seconds = 0;
    int width = 0;
    int height = 0;
    // The audio languages, in stream order.
    QList<QString> audioLanguages;
    // A SubRip subtitle stream ("eng") follows the audio streams.
    bool hasSubtitles = false;
    // The file's bytes, shared by every answer that sends them.
    std::shared_ptr<const QByteArray> bytes;

    qint64 runTimeTicks() const { return qint64(seconds) * 10'000'000; }
};

// The clips, made with ffmpeg into a cache folder the first time and reused afterwards.
class DemoClips
{
public:
    // What the clips are, before any is made.
    static QList<DemoClip> specifications();
    // Makes the missing clips in `folder` and reads them all. Each is written under a
    // temporary name and renamed into place, so two servers starting at once never read half
    // a file. Throws std::runtime_error when ffmpeg is missing or fails.
    static QList<DemoClip> prepare(const QString& folder);
};

} // namespace orvane::demo
