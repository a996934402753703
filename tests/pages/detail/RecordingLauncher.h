#pragma once

#include "shell/MediaItem.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

namespace orvane::test {

// Stands for the media launcher the pages call from QML: keeps the ids it is asked to play.
class RecordingLauncher : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void openVideo(const QVariant& media) { played.append(media.value<MediaItem>().id()); }

    QStringList played;
};

} // namespace orvane::test
