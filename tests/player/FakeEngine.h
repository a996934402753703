#pragma once

#include "engine/ORVXVideoPlayer.h"

#include <QStringList>

namespace orvane::test {

// An engine that only writes down the commands it is sent, as "name argument" lines. Its
// optional track lists and seekable ranges can be switched off.
class FakeEngine final : public ORVXVideoPlayer
{
public:
    bool listsTracks = true;
    bool offersRanges = true;
    PlayerTrackList subtitleList;
    PlayerTrackList audioList;
    PlayerTrackList videoList;
    // The ids of the tracks it says it plays.
    std::optional<QString> currentSubtitle;
    std::optional<QString> currentAudio;
    std::optional<QString> currentVideo;
    ORVXSeekableRangeList ranges;
    double reportedDuration = 0;
    bool liftsSubtitles = true;
    // The shares given to setSubtitleLift, kept apart from `commands`: every shown control
    // bar sends them.
    QList<double> subtitleLifts;

    QStringList commands;

    void setDelegate(std::shared_ptr<ORVXVideoPlayerDelegate> delegate) override { delegate_ = delegate; }
    std::shared_ptr<ORVXVideoPlayerDelegate> delegate() const override { return delegate_; }
    double duration() const override { return reportedDuration; }
    double progress() const override { return 0; }
    bool isPlaying() const override { return true; }
    void setOption(const QVariantMap&) override { note("setOption"); }
    void loadVideo(const QString& url) override { note("loadVideo", url); }
    void loadVideo(const QString& url, const PlayerOption&) override { note("loadVideo", url); }
    void loadVideo(const QString& url, quint64 start) override
    {
        note("loadVideo", url + " " + QString::number(start));
    }
    void jumpBackward(qint64 seconds) override { note("jumpBackward", QString::number(seconds)); }
    void jumpForward(qint64 seconds) override { note("jumpForward", QString::number(seconds)); }
    void setSpeed(double speed) override { note("setSpeed", QString::number(speed)); }
    double speed() const override { return 1; }
    double volume() const override { return 1; }
    qint64 brightness() const override { return 0; }
    void volumeUp(double) override { note("volumeUp"); }
    void volumeDown(double) override { note("volumeDown"); }
    void brightnessUp(qint64) override { note("brightnessUp"); }
    void brightnessDown(qint64) override { note("brightnessDown"); }
    void setMuted(bool muted) override { note("setMuted", muted ? "true" : "false"); }
    bool isMuted() const override { return false; }
    void play() override { note("play"); }
    void resume() override { note("resume"); }
    void pause() override { note("pause"); }
    void stop() override { note("stop"); }
    void seek(quint64 seconds) override { note("seek", QString::number(seconds)); }
    void resize(const QSizeF&) override {}
    void setSubtitleFont(const QString& font) override { note("setSubtitleFont", font); }
    void quit() override { note("quit"); }

    bool supportsTrackLists() const override { return listsTracks; }
    PlayerTrackList subtitles() const override { return subtitleList; }
    PlayerTrackList audios() const override { return audioList; }
    PlayerTrackList videos() const override { return videoList; }
    std::optional<QString> currentSubtitleID() const override { return currentSubtitle; }
    std::optional<QString> currentAudioID() const override { return currentAudio; }
    std::optional<QString> currentVideoID() const override { return currentVideo; }
    void useSubtitle(const QString& id) override { note("useSubtitle", "'" + id + "'"); }
    void useAudio(const QString& id) override { note("useAudio", "'" + id + "'"); }
    void useVideo(const QString& id) override { note("useVideo", "'" + id + "'"); }

    bool supportsSeekableRanges() const override { return offersRanges; }
    ORVXSeekableRangeList seekableRanges() const override { return ranges; }

    bool supportsSubtitleLift() const override { return liftsSubtitles; }
    void setSubtitleLift(double share) override { subtitleLifts.append(share); }

private:
    void note(const QString& name, const QString& argument = {})
    {
        commands.append(argument.isNull() ? name : name + " " + argument);
    }

    std::shared_ptr<ORVXVideoPlayerDelegate> delegate_;
};

inline PlayerTrackModel track(const QString& id, quint64 type, const QString& lang = {})
{
    PlayerTrackModel model;
    model.ID = id;
    model.type = type;
    model.lang = lang;
    return model;
}

} // namespace orvane::test
