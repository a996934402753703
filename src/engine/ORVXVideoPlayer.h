#pragma once

#include "core/registry/BeanProxy.h"
#include "engine/ORVXSeekableRangeModel.h"
#include "engine/ORVXVideoPlayerDelegate.h"
#include "engine/PlayerOption.h"
#include "engine/PlayerSourceModel.h"
#include "engine/PlayerTrackModel.h"

#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace orvane {

class ORVXVideoRender;

// The playback engine as the player sees it. Engines are owned through std::shared_ptr
// (the registry holds them weakly). Operations are sent from the GUI thread; events reach
// the delegate on the engine's own event thread.
//
// Optional operations have a do-nothing default and a capability query; callers test the
// query before sending the operation and otherwise behave as if the answer were empty.
// Each engine also offers a static buildInVersion(): its library's version text.
class ORVXVideoPlayer
{
public:
    virtual ~ORVXVideoPlayer() = default;

    // The event receiver. How strongly it is held is the engine's choice (libmpv: weakly).
    virtual void setDelegate(std::shared_ptr<ORVXVideoPlayerDelegate> delegate) = 0;
    virtual std::shared_ptr<ORVXVideoPlayerDelegate> delegate() const = 0;

    virtual double duration() const = 0; // seconds, as last reported
    virtual double progress() const = 0; // seconds, as last reported
    virtual bool isPlaying() const = 0;

    // Engine options, applied key by key.
    virtual void setOption(const QVariantMap& option) = 0;

    virtual void loadVideo(const QString& url) = 0;
    virtual void loadVideo(const QString& url, const PlayerOption& option) = 0;
    virtual void loadVideo(const QString& url, quint64 startTime) = 0;

    virtual void jumpBackward(qint64 seconds) = 0;
    virtual void jumpForward(qint64 seconds) = 0;
    virtual void setSpeed(double speed) = 0;
    virtual double speed() const = 0;
    virtual double volume() const = 0;
    virtual qint64 brightness() const = 0;
    virtual void volumeUp(double fraction) = 0; // fraction of the full scale
    virtual void volumeDown(double fraction) = 0;
    virtual void brightnessUp(qint64 step) = 0;
    virtual void brightnessDown(qint64 step) = 0;
    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;
    virtual void play() = 0;
    virtual void resume() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(quint64 seconds) = 0; // absolute
    virtual void resize(const QSizeF& size) = 0;
    virtual void setSubtitleFont(const QString& fontName) = 0;
    // Shuts the engine down; the player sends it when it closes.
    virtual void quit() = 0;

    // subtitles(), audios(), videos(): each kind's tracks led by an "off" entry (ID "no"),
    // or empty; the three current ids; useSubtitle/useAudio/useVideo ("no" turns the kind off).
    virtual bool supportsTrackLists() const { return false; }
    virtual PlayerTrackList subtitles() const { return {}; }
    virtual PlayerTrackList audios() const { return {}; }
    virtual PlayerTrackList videos() const { return {}; }
    virtual std::optional<QString> currentSubtitleID() const { return std::nullopt; }
    virtual std::optional<QString> currentAudioID() const { return std::nullopt; }
    virtual std::optional<QString> currentVideoID() const { return std::nullopt; }
    virtual void useSubtitle(const QString& trackID) { (void)trackID; }
    virtual void useAudio(const QString& trackID) { (void)trackID; }
    virtual void useVideo(const QString& trackID) { (void)trackID; }

    // Every track of the loaded media, in the engine's order, without "off" entries.
    virtual bool supportsTracks() const { return false; }
    virtual PlayerTrackList tracks() const { return {}; }

    virtual bool supportsUseTrack() const { return false; }
    virtual void useTrack(const PlayerTrackModel& track) { (void)track; }

    // Adds external subtitle files, read through each source's url, name and value.
    virtual bool supportsLoadSubtitles() const { return false; }
    virtual void loadSubtitles(const QList<PlayerSourceModel>& sources) { (void)sources; }

    virtual bool supportsRemoveExternalSubtitles() const { return false; }
    virtual void removeExternalSubtitles() {}

    // Drains the engine's event queue (scheduled, not run inline).
    virtual bool supportsReadEvents() const { return false; }
    virtual void readEvents() {}

    // Frees the engine's native resources.
    virtual bool supportsClean() const { return false; }
    virtual void clean() {}

    virtual bool supportsSeekableRanges() const { return false; }
    virtual ORVXSeekableRangeList seekableRanges() const { return {}; }

    // Attaches the render view and creates the native engine on it.
    virtual bool supportsSetDrawable() const { return false; }
    virtual void setDrawable(std::shared_ptr<ORVXVideoRender> drawable) { (void)drawable; }

    virtual bool supportsKeepaspect() const { return false; }
    virtual void keepaspect() {}

    // Raises the subtitles by this share of the picture's height (0 to 1; 0 is their own
    // place), so that controls over the bottom of the picture do not cover them.
    virtual bool supportsSubtitleLift() const { return false; }
    virtual void setSubtitleLift(double share) { (void)share; }
};

// What the registry hands out under ORVXVideoPlayer once more than one engine is
// registered: every operation goes to each live engine in turn.
class ORVXVideoPlayerProxy final : public BeanProxyOf<ORVXVideoPlayer>
{
    using Self = ORVXVideoPlayer;

public:
    void setDelegate(std::shared_ptr<ORVXVideoPlayerDelegate> delegate) override
    {
        forward(&Self::setDelegate, delegate);
    }
    std::shared_ptr<ORVXVideoPlayerDelegate> delegate() const override { return forward(&Self::delegate); }
    double duration() const override { return forward(&Self::duration); }
    double progress() const override { return forward(&Self::progress); }
    bool isPlaying() const override { return forward(&Self::isPlaying); }
    void setOption(const QVariantMap& option) override { forward(&Self::setOption, option); }
    void loadVideo(const QString& url) override
    {
        forward(static_cast<void (Self::*)(const QString&)>(&Self::loadVideo), url);
    }
    void loadVideo(const QString& url, const PlayerOption& option) override
    {
        forward(static_cast<void (Self::*)(const QString&, const PlayerOption&)>(&Self::loadVideo), url,
                option);
    }
    void loadVideo(const QString& url, quint64 startTime) override
    {
        forward(static_cast<void (Self::*)(const QString&, quint64)>(&Self::loadVideo), url, startTime);
    }
    void jumpBackward(qint64 seconds) override { forward(&Self::jumpBackward, seconds); }
    void jumpForward(qint64 seconds) override { forward(&Self::jumpForward, seconds); }
    void setSpeed(double speed) override { forward(&Self::setSpeed, speed); }
    double speed() const override { return forward(&Self::speed); }
    double volume() const override { return forward(&Self::volume); }
    qint64 brightness() const override { return forward(&Self::brightness); }
    void volumeUp(double fraction) override { forward(&Self::volumeUp, fraction); }
    void volumeDown(double fraction) override { forward(&Self::volumeDown, fraction); }
    void brightnessUp(qint64 step) override { forward(&Self::brightnessUp, step); }
    void brightnessDown(qint64 step) override { forward(&Self::brightnessDown, step); }
    void setMuted(bool muted) override { forward(&Self::setMuted, muted); }
    bool isMuted() const override { return forward(&Self::isMuted); }
    void play() override { forward(&Self::play); }
    void resume() override { forward(&Self::resume); }
    void pause() override { forward(&Self::pause); }
    void stop() override { forward(&Self::stop); }
    void seek(quint64 seconds) override { forward(&Self::seek, seconds); }
    void resize(const QSizeF& size) override { forward(&Self::resize, size); }
    void setSubtitleFont(const QString& fontName) override { forward(&Self::setSubtitleFont, fontName); }
    void quit() override { forward(&Self::quit); }

    bool supportsTrackLists() const override { return forward(&Self::supportsTrackLists); }
    PlayerTrackList subtitles() const override { return forward(&Self::subtitles); }
    PlayerTrackList audios() const override { return forward(&Self::audios); }
    PlayerTrackList videos() const override { return forward(&Self::videos); }
    std::optional<QString> currentSubtitleID() const override { return forward(&Self::currentSubtitleID); }
    std::optional<QString> currentAudioID() const override { return forward(&Self::currentAudioID); }
    std::optional<QString> currentVideoID() const override { return forward(&Self::currentVideoID); }
    void useSubtitle(const QString& trackID) override { forward(&Self::useSubtitle, trackID); }
    void useAudio(const QString& trackID) override { forward(&Self::useAudio, trackID); }
    void useVideo(const QString& trackID) override { forward(&Self::useVideo, trackID); }
    bool supportsTracks() const override { return forward(&Self::supportsTracks); }
    PlayerTrackList tracks() const override { return forward(&Self::tracks); }
    bool supportsUseTrack() const override { return forward(&Self::supportsUseTrack); }
    void useTrack(const PlayerTrackModel& track) override { forward(&Self::useTrack, track); }
    bool supportsLoadSubtitles() const override { return forward(&Self::supportsLoadSubtitles); }
    void loadSubtitles(const QList<PlayerSourceModel>& sources) override
    {
        forward(&Self::loadSubtitles, sources);
    }
    bool supportsRemoveExternalSubtitles() const override
    {
        return forward(&Self::supportsRemoveExternalSubtitles);
    }
    void removeExternalSubtitles() override { forward(&Self::removeExternalSubtitles); }
    bool supportsReadEvents() const override { return forward(&Self::supportsReadEvents); }
    void readEvents() override { forward(&Self::readEvents); }
    bool supportsClean() const override { return forward(&Self::supportsClean); }
    void clean() override { forward(&Self::clean); }
    bool supportsSeekableRanges() const override { return forward(&Self::supportsSeekableRanges); }
    ORVXSeekableRangeList seekableRanges() const override { return forward(&Self::seekableRanges); }
    bool supportsSetDrawable() const override { return forward(&Self::supportsSetDrawable); }
    void setDrawable(std::shared_ptr<ORVXVideoRender> drawable) override
    {
        forward(&Self::setDrawable, drawable);
    }
    bool supportsKeepaspect() const override { return forward(&Self::supportsKeepaspect); }
    void keepaspect() override { forward(&Self::keepaspect); }
    bool supportsSubtitleLift() const override { return forward(&Self::supportsSubtitleLift); }
    void setSubtitleLift(double share) override { forward(&Self::setSubtitleLift, share); }
};
ORV_BEAN_PROXY(ORVXVideoPlayer, ORVXVideoPlayerProxy)

} // namespace orvane
