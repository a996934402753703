#pragma once

#include "engine/ORVXVideoPlayerDelegate.h"
#include "engine/PlayerOption.h"
#include "engine/PlayerSourceModel.h"
#include "engine/PlayerTrackModel.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace orvane {

// A forward declaration is enough, since the type appears only inside a shared_ptr parameter.
class ORVXVideoRender;

// The engine's commands that give no result, for callers that only send commands. The two
// brightness steps are left out.
class IVideoPlayer
{
public:
    // Virtual, so deleting through this base runs the implementation's destructor.
    virtual ~IVideoPlayer() = default;

    virtual void setDelegate(std::shared_ptr<ORVXVideoPlayerDelegate> delegate) = 0;
    virtual void setOption(const QVariantMap& option) = 0;
    virtual void loadVideo(const QString& url) = 0;
    virtual void loadVideo(const QString& url, const PlayerOption& option) = 0;
    virtual void loadVideo(const QString& url, quint64 startTime) = 0;
    // Jumps take signed seconds, while seek() and the start time of loadVideo() are unsigned: a
    // negative number passed there would wrap to a huge one.
    virtual void jumpBackward(qint64 seconds) = 0;
    virtual void jumpForward(qint64 seconds) = 0;
    virtual void setSpeed(double speed) = 0;
    virtual void volumeUp(double fraction) = 0;
    virtual void volumeDown(double fraction) = 0;
    virtual void setMuted(bool muted) = 0;
    virtual void play() = 0;
    virtual void resume() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(quint64 seconds) = 0;
    virtual void resize(const QSizeF& size) = 0;
    virtual void setSubtitleFont(const QString& fontName) = 0;
    virtual void quit() = 0;

    virtual void useSubtitle(const QString& trackID) = 0;
    virtual void useAudio(const QString& trackID) = 0;
    virtual void useVideo(const QString& trackID) = 0;
    virtual void useTrack(const PlayerTrackModel& track) = 0;
    virtual void loadSubtitles(const QList<PlayerSourceModel>& sources) = 0;
    virtual void removeExternalSubtitles() = 0;
    virtual void readEvents() = 0;
    virtual void clean() = 0;
    virtual void setDrawable(std::shared_ptr<ORVXVideoRender> drawable) = 0;
    virtual void keepaspect() = 0;
};

} // namespace orvane
