#pragma once

#include "engine/AppLifecycleAction.h"
#include "engine/BackgroundPause.h"
#include "engine/ORVXVideoPlayer.h"
#include "engine/PlaybackStallWatch.h"
#include "engine/PlaybackStartWatch.h"
#include "engine/VLCHandles.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

struct libvlc_event_t;

namespace orvane {

class VLCFrameSink;

// The libvlc engine. One libvlc instance and media player per engine, made at creation and
// kept for the engine's life; each load replaces the media. Decoded frames go to the
// VLCFrameSink it was made on. libvlc's callbacks reach the delegate synchronously on
// libvlc's own threads; the engine never calls back into libvlc from them. Only network
// stream URLs are played: any other text ends loading with event 4 carrying "error". So does
// a media that ends before anything played, and one that plays nothing within the start
// limit (PlaybackStartWatch), which is then stopped. Event 2 tells whether the player waits:
// for its cache to fill, or for a stream that stalled after it played (PlaybackStallWatch).
class ORVXVLCPlayerViewModel final : public ORVXVideoPlayer, public AppLifecycleAction
{
    struct Private
    {};

public:
    explicit ORVXVLCPlayerViewModel(Private);
    ~ORVXVLCPlayerViewModel() override;
    ORVXVLCPlayerViewModel(const ORVXVLCPlayerViewModel&) = delete;
    ORVXVLCPlayerViewModel& operator=(const ORVXVLCPlayerViewModel&) = delete;

    // Creates the engine and its media player, reading the settings now. Frames go to
    // `drawable`; without one libvlc is given no place to draw. `extraArguments` follow the
    // engine's own libvlc arguments (a machine without sound passes "--aout=dummy").
    static std::shared_ptr<ORVXVLCPlayerViewModel> initWithLayer(std::shared_ptr<VLCFrameSink> drawable,
                                                                 const QStringList& extraArguments = {});
    // An engine with the given receiver and no media player: every operation does nothing.
    static std::shared_ptr<ORVXVLCPlayerViewModel>
    initWithDelegate(std::shared_ptr<ORVXVideoPlayerDelegate> delegate);

    // The running libvlc's version text.
    static QString buildInVersion();

    bool hasPlayer() const { return player_ != nullptr; }
    std::shared_ptr<VLCFrameSink> drawable() const { return drawable_; }
    // The arguments the libvlc instance was made with.
    QStringList instanceArguments() const { return instanceArguments_; }
    // The options given to the media of the last load, in order; audio sources are added
    // to the media as slaves, not as options.
    QStringList mediaOptions() const;
    // The media of the last load (owned by the engine), or null.
    libvlc_media_t* mediaItem() const;
    // How long a load may play nothing before it counts as failed; for the loads after it.
    void setStartLimit(std::chrono::milliseconds limit) { startWatch_.setLimit(limit); }
    // How long a playing load may show no new picture and tell no new position before it
    // counts as waiting.
    void setStallLimit(std::chrono::milliseconds limit) { stallWatch_.setLimit(limit); }

    // ORVXVideoPlayer
    void setDelegate(std::shared_ptr<ORVXVideoPlayerDelegate> delegate) override;
    std::shared_ptr<ORVXVideoPlayerDelegate> delegate() const override;
    double duration() const override;
    double progress() const override;
    bool isPlaying() const override { return isPlaying_.load(); }
    void setOption(const QVariantMap& option) override;
    void loadVideo(const QString& url) override;
    void loadVideo(const QString& url, const PlayerOption& option) override;
    void loadVideo(const QString& url, quint64 startTime) override;
    void jumpBackward(qint64 seconds) override;
    void jumpForward(qint64 seconds) override;
    void setSpeed(double speed) override;
    double speed() const override;
    double volume() const override { return 1.0; }
    qint64 brightness() const override { return 1; }
    void volumeUp(double) override {}
    void volumeDown(double) override {}
    void brightnessUp(qint64) override {}
    void brightnessDown(qint64) override {}
    void setMuted(bool muted) override;
    bool isMuted() const override;
    void play() override;
    void resume() override;
    void pause() override;
    void stop() override;
    void seek(quint64 seconds) override;
    void resize(const QSizeF&) override {}
    void setSubtitleFont(const QString& fontName) override;
    void quit() override;

    bool supportsTrackLists() const override { return true; }
    PlayerTrackList subtitles() const override;
    PlayerTrackList audios() const override;
    PlayerTrackList videos() const override;
    std::optional<QString> currentSubtitleID() const override;
    std::optional<QString> currentAudioID() const override;
    std::optional<QString> currentVideoID() const override;
    void useSubtitle(const QString& trackID) override;
    void useAudio(const QString& trackID) override;
    void useVideo(const QString& trackID) override;
    bool supportsLoadSubtitles() const override { return true; }
    void loadSubtitles(const QList<PlayerSourceModel>&) override {}

    // AppLifecycleAction
    void appDidBecomeActive() override { backgroundPause_.becomeActive(*this); }
    void appWillResignActive() override { backgroundPause_.resignActive(*this); }

private:
    enum class TrackKind
    {
        video,
        audio,
        subtitle,
    };

    static void onPlayerEvent(const libvlc_event_t* event, void* engine);
    void handle(const libvlc_event_t& event);
    void send(PlayEventType type, const QVariantMap& data = {}) const;
    void attachEvents();
    void detachEvents();
    void setUpVideo();
    // The URL to play, or nothing after refusing the text with event 4 and "error".
    std::optional<QUrl> playableLocation(const QString& text) const;
    void startMedia(const QUrl& url, const QStringList& options, const QList<QUrl>& audioSlaves = {});
    VLCMedia currentMedia() const;
    PlayerTrackList trackList(TrackKind kind) const;
    void selectTrack(TrackKind kind, const QString& trackID);
    std::optional<QString> currentTrackID(TrackKind kind) const;
    void seekToMilliseconds(qint64 milliseconds);
    void nothingPlayedInTime();
    // Event 2 whenever the player starts or stops waiting, for either reason.
    void setFilling(bool filling, float cache);
    void setStalled(bool stalled);
    void sendWaiting(bool wasWaiting, QVariantMap data);
    // Event 0 for the player's playing, then event 2 again while it still waits.
    void announcePlaying();
    // Event 4 with "error", unless the end of the media was told already.
    void fail(const QString& error);

    // libvlc's video callbacks.
    static unsigned setUpFormat(void** engine, char* chroma, unsigned* width, unsigned* height,
                                unsigned* pitches, unsigned* lines);
    static void* lockFrame(void* engine, void** planes);
    static void displayFrame(void* engine, void* picture);

    std::shared_ptr<VLCFrameSink> drawable_;
    QStringList instanceArguments_;

    mutable std::mutex delegateMutex_;
    std::shared_ptr<ORVXVideoPlayerDelegate> delegate_;
    bool eventsAttached_ = false; // GUI thread only

    mutable std::mutex mediaMutex_; // the media and its options, read by libvlc's threads too
    VLCMedia media_;
    QStringList mediaOptions_;

    std::atomic<bool> isPlaying_{false};
    BackgroundPause backgroundPause_;
    // What libvlc reported last for the current media, in milliseconds (-1: nothing yet),
    // and whether its end was reported: the stop rule needs them on libvlc's event thread,
    // where asking the player would deadlock.
    std::atomic<qint64> lastTime_{-1};
    std::atomic<qint64> lastLength_{-1};
    std::atomic<bool> endReported_{false};
    std::mutex waitingMutex_; // the two reasons to wait, changed from libvlc's and the GUI thread
    bool filling_ = false;
    bool stalled_ = false;
    float cache_ = 0; // how full libvlc's cache was at its last report, in percent
    PlaybackStartWatch startWatch_;
    PlaybackStallWatch stallWatch_;

    // Declared last: released first, so libvlc stops calling back before anything above goes.
    VLCInstance instance_;
    VLCMediaPlayer player_;
};

} // namespace orvane
