/*
 * Wraps a weak reference to a player in the same interface, so a holder can send commands without
 * keeping the player alive. Each override packs its arguments into a lambda and hands it to
 * forward(), which locks the target and runs the lambda at once on the calling thread. The only
 * state is the weak pointer, which is set at construction and not changed by any command.
 */
#pragma once

#include "engine/IVideoPlayer.h"

#include <memory>

namespace orvane {

// Sends each command on to its target while the target lives; afterwards every command
// does nothing. No checks, no queueing, no thread hop.
class IVideoPlayer_WeakProxy final : public IVideoPlayer
{
public:
    // An empty or already expired pointer is accepted: every command then does nothing from the
    // start.
    explicit IVideoPlayer_WeakProxy(std::weak_ptr<IVideoPlayer> target)
        : target_(std::move(target))
    {}

    // Null once the target is gone. A caller that keeps the result owns a share of the target and
    // extends its life, so hold it only briefly.
    std::shared_ptr<IVideoPlayer> target() const { return target_.lock(); }

    void setDelegate(std::shared_ptr<ORVXVideoPlayerDelegate> delegate) override
    {
        // Capturing by reference is sound because forward() runs the lambda before it returns. The
        // move happens only when the target is alive; otherwise the proxy's share of the delegate
        // is dropped when this method returns.
        forward([&](IVideoPlayer& t) { t.setDelegate(std::move(delegate)); });
    }
    void setOption(const QVariantMap& option) override
    {
        forward([&](IVideoPlayer& t) { t.setOption(option); });
    }
    void loadVideo(const QString& url) override
    {
        // Each loadVideo overload calls the overload with the same parameters, so the target
        // decides for itself how the three differ.
        forward([&](IVideoPlayer& t) { t.loadVideo(url); });
    }
    void loadVideo(const QString& url, const PlayerOption& option) override
    {
        forward([&](IVideoPlayer& t) { t.loadVideo(url, option); });
    }
    void loadVideo(const QString& url, quint64 startTime) override
    {
        forward([&](IVideoPlayer& t) { t.loadVideo(url, startTime); });
    }
    void jumpBackward(qint64 seconds) override
    {
        forward([&](IVideoPlayer& t) { t.jumpBackward(seconds); });
    }
    void jumpForward(qint64 seconds) override
    {
        forward([&](IVideoPlayer& t) { t.jumpForward(seconds); });
    }
    void setSpeed(double speed) override
    {
        forward([&](IVideoPlayer& t) { t.setSpeed(speed); });
    }
    void volumeUp(double fraction) override
    {
        forward([&](IVideoPlayer& t) { t.volumeUp(fraction); });
    }
    void volumeDown(double fraction) override
    {
        forward([&](IVideoPlayer& t) { t.volumeDown(fraction); });
    }
    void setMuted(bool muted) override
    {
        forward([&](IVideoPlayer& t) { t.setMuted(muted); });
    }
    void play() override
    {
        forward([](IVideoPlayer& t) { t.play(); });
    }
    void resume() override
    {
        forward([](IVideoPlayer& t) { t.resume(); });
    }
    void pause() override
    {
        forward([](IVideoPlayer& t) { t.pause(); });
    }
    void stop() override
    {
        forward([](IVideoPlayer& t) { t.stop(); });
    }
    void seek(quint64 seconds) override
    {
        forward([&](IVideoPlayer& t) { t.seek(seconds); });
    }
    void resize(const QSizeF& size) override
    {
        forward([&](IVideoPlayer& t) { t.resize(size); });
    }
    void setSubtitleFont(const QString& fontName) override
    {
        forward([&](IVideoPlayer& t) { t.setSubtitleFont(fontName); });
    }
    void quit() override
    {
        forward([](IVideoPlayer& t) { t.quit(); });
    }
    void useSubtitle(const QString& trackID) override
    {
        forward([&](IVideoPlayer& t) { t.useSubtitle(trackID); });
    }
    void useAudio(const QString& trackID) override
    {
        forward([&](IVideoPlayer& t) { t.useAudio(trackID); });
    }
    void useVideo(const QString& trackID) override
    {
        forward([&](IVideoPlayer& t) { t.useVideo(trackID); });
    }
    void useTrack(const PlayerTrackModel& track) override
    {
        forward([&](IVideoPlayer& t) { t.useTrack(track); });
    }
    void loadSubtitles(const QList<PlayerSourceModel>& sources) override
    {
        forward([&](IVideoPlayer& t) { t.loadSubtitles(sources); });
    }
    void removeExternalSubtitles() override
    {
        forward([](IVideoPlayer& t) { t.removeExternalSubtitles(); });
    }
    void readEvents() override
    {
        forward([](IVideoPlayer& t) { t.readEvents(); });
    }
    void clean() override
    {
        forward([](IVideoPlayer& t) { t.clean(); });
    }
    void setDrawable(std::shared_ptr<ORVXVideoRender> drawable) override
    {
        // Moved for the same reason as the delegate: the command runs at most once, so nothing
        // needs the pointer afterwards.
        forward([&](IVideoPlayer& t) { t.setDrawable(std::move(drawable)); });
    }
    void keepaspect() override
    {
        forward([](IVideoPlayer& t) { t.keepaspect(); });
    }

private:
    // A template, so that each lambda is called directly without being wrapped in a std::function.
    template <typename Command>
    void forward(Command&& command) const
    {
        // Locking once both tests and holds the target, so it can't be destroyed halfway through
        // the command. If the other owners let go meanwhile, this is the last reference and the
        // target is destroyed here, on the calling thread, when the if statement ends.
        if (const std::shared_ptr<IVideoPlayer> alive = target_.lock())
            command(*alive);
    }

    std::weak_ptr<IVideoPlayer> target_;
};

} // namespace orvane
