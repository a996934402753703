#pragma once

#include "engine/AppLifecycleAction.h"
#include "engine/BackgroundPause.h"
#include "engine/ORVXVideoPlayer.h"
#include "engine/PlaybackStartWatch.h"

#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

struct mpv_handle;
struct mpv_render_context;
struct mpv_event;

namespace orvane {

class MPVTeardown;
class ORVXVideoRender;

// The libmpv engine. It gets its handle when it is given a render view, reads its options
// from the settings at that moment, drains libmpv's events on the shared serial thread
// "mpv" and sends them to its delegate from there. Teardown: quit() asks libmpv to shut
// down; its shutdown event schedules clean() on the render view's queue (or the GUI
// thread), which hands the render context and the handle to an MPVTeardown. An engine let
// go without quit() does the same from its destructor, which always runs on the GUI
// thread, whichever thread let go last. Draining and taking the handles exclude each
// other, so the drain never reads from a handle being destroyed.
//
// Only network stream URLs are played (NetworkStreamURL); any other text ends loading at
// once with event 4 carrying "error". So does a file that ends before anything played, and
// one that plays nothing within the start limit (PlaybackStartWatch), which is then stopped.
class ORVXMPVPlayerViewModel final : public ORVXVideoPlayer,
                                     public AppLifecycleAction,
                                     public std::enable_shared_from_this<ORVXMPVPlayerViewModel>
{
    struct Private
    {};

public:
    explicit ORVXMPVPlayerViewModel(Private);
    ~ORVXMPVPlayerViewModel() override;
    ORVXMPVPlayerViewModel(const ORVXMPVPlayerViewModel&) = delete;
    ORVXMPVPlayerViewModel& operator=(const ORVXMPVPlayerViewModel&) = delete;

    // Creates the engine on a render view. A view that is no libmpv render view gives an
    // engine without a handle, on which every operation does nothing.
    static std::shared_ptr<ORVXMPVPlayerViewModel> initWithLayer(std::shared_ptr<ORVXVideoRender> view);

    // The running libmpv's version, "v" followed by its number.
    static QString buildInVersion();

    // See MPVPlayOptions::convert.
    static QVariantMap convertToMPVOptions(const QVariantMap& generic);

    // An "edl://" URL for a temporary file that plays "video" with "audio" as a second
    // stream; empty when either is missing or the file cannot be written.
    static QString makeEdl(const QVariantMap& sources);

    bool hasHandle() const;
    QVariantMap option() const;
    QString subtitleFontName() const;
    void applyOption(const QVariantMap& option);
    void shutdown();
    // How long a load may play nothing before it counts as failed; for the loads after it.
    void setStartLimit(std::chrono::milliseconds limit) { startWatch_.setLimit(limit); }

    // ORVXVideoPlayer
    void setDelegate(std::shared_ptr<ORVXVideoPlayerDelegate> delegate) override;
    std::shared_ptr<ORVXVideoPlayerDelegate> delegate() const override;
    double duration() const override { return duration_.load(); }
    double progress() const override { return progress_.load(); }
    bool isPlaying() const override { return isPlaying_.load(); }
    void setOption(const QVariantMap& option) override;
    void loadVideo(const QString& url) override;
    void loadVideo(const QString& url, const PlayerOption& option) override;
    void loadVideo(const QString& url, quint64 startTime) override;
    void jumpBackward(qint64 seconds) override;
    void jumpForward(qint64 seconds) override;
    void setSpeed(double speed) override;
    double speed() const override;
    double volume() const override;
    qint64 brightness() const override;
    void volumeUp(double fraction) override;
    void volumeDown(double fraction) override;
    void brightnessUp(qint64 step) override;
    void brightnessDown(qint64 step) override;
    void setMuted(bool muted) override;
    bool isMuted() const override;
    void play() override;
    void resume() override;
    void pause() override;
    void stop() override;
    void seek(quint64 seconds) override;
    void resize(const QSizeF& size) override;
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
    bool supportsTracks() const override { return true; }
    PlayerTrackList tracks() const override;
    bool supportsLoadSubtitles() const override { return true; }
    void loadSubtitles(const QList<PlayerSourceModel>& sources) override;
    bool supportsRemoveExternalSubtitles() const override { return true; }
    void removeExternalSubtitles() override;
    bool supportsReadEvents() const override { return true; }
    void readEvents() override;
    bool supportsClean() const override { return true; }
    void clean() override;
    bool supportsSeekableRanges() const override { return true; }
    ORVXSeekableRangeList seekableRanges() const override;
    bool supportsSetDrawable() const override { return true; }
    void setDrawable(std::shared_ptr<ORVXVideoRender> drawable) override;
    bool supportsKeepaspect() const override { return true; }
    void keepaspect() override;
    bool supportsSubtitleLift() const override { return true; }
    void setSubtitleLift(double share) override;

    // AppLifecycleAction
    void appDidBecomeActive() override { backgroundPause_.becomeActive(*this); }
    void appWillResignActive() override { backgroundPause_.resignActive(*this); }

private:
    struct WakeupContext;
    struct Event
    {
        PlayEventType type;
        QVariantMap data;
    };

    static void destroyOnGuiThread(ORVXMPVPlayerViewModel* engine);
    static void onWakeup(void* context);
    static void scheduleDrain(const std::weak_ptr<ORVXMPVPlayerViewModel>& engine);
    void drainEvents();
    void translate(const mpv_event& event, std::vector<Event>& out);
    void deliver(const std::vector<Event>& events) const;
    void load(const QString& url, quint64 startTime, const QVariantMap& fileOptions);
    void loadNow(const QString& url, quint64 startTime, const QVariantMap& fileOptions);
    // True when libmpv took the file; false when it was refused before anything was sent.
    bool loadFile(const QString& url, const QVariantMap& fileOptions);
    bool loadInternal(const QString& text);
    void refuse(const QString& text);
    void nothingPlayedInTime();
    // Event 4 with "error", unless this file's end was told already.
    void failFile(const QString& error, std::vector<Event>& out);
    PlayerTrackList tracksOfType(quint64 type) const;
    void unregisterBeans();
    std::shared_ptr<MPVTeardown> takeNative();
    std::shared_ptr<ORVXVideoRender> drawable() const;
    QString description() const;

    std::atomic<bool> isPlaying_{false};
    // The pause as the events read so far tell it; only the event reader uses it.
    bool pausedInEvents_ = false;
    // Whether the events read so far have a file opening or open; only the event reader uses it.
    bool fileInEvents_ = false;
    // Whether the end of the file the events are at was told; only the event reader uses it.
    bool endTold_ = false;
    // Whether the file the events are at is a live stream, and the duration told for it last;
    // only the event reader uses them.
    bool liveInEvents_ = false;
    std::optional<double> toldDuration_;
    PlaybackStartWatch startWatch_;
    BackgroundPause backgroundPause_;
    std::atomic<double> progress_{0};
    std::atomic<double> duration_{0};

    mutable std::mutex stateMutex_; // the fields below up to the lock
    QVariantMap option_;
    std::weak_ptr<ORVXVideoPlayerDelegate> delegate_;
    QString subtitleFontName_;
    ORVXSeekableRangeList seekableRanges_;

    // Shared by every use of the handle, held exclusively by clean(): the handle and the
    // render context are never freed while another thread is inside libmpv with them.
    mutable std::shared_mutex locker_;
    mpv_handle* mpv_ = nullptr;
    mpv_render_context* ctx_ = nullptr;
    std::unique_ptr<WakeupContext> wakeup_;

    std::shared_ptr<ORVXVideoRender> drawable_; // under stateMutex_
    QSizeF drawableSize_;
    // Only the newest load runs when the view becomes able to show it.
    std::atomic<quint64> loadGeneration_{0};
};

} // namespace orvane
