#pragma once

#ifndef Q_MOC_RUN
#include "engine/PlayerTrackModel.h"
#include "model/ORVXMediaModel.h"
#endif

#include <QList>
#include <QObject>

#include <optional>

namespace orvane {

// What is playing: the current item, its playlist, the engine's track lists and the tracks
// the viewer chose. Every assignment announces a change, also of an equal value.
class PlayerMediaState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(std::optional<orvane::ORVXMediaModel> media READ media WRITE setMedia NOTIFY mediaChanged)
    // The current item's title, else the name the launcher gave what plays (a drive's file,
    // a channel); empty without either.
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QList<orvane::ORVXMediaModel> playlist READ playlist WRITE setPlaylist NOTIFY playlistChanged)
    Q_PROPERTY(bool hasPlaylist READ hasPlaylist NOTIFY playlistChanged)
    Q_PROPERTY(orvane::PlayerTrackList audios READ audios WRITE setAudios NOTIFY audiosChanged)
    Q_PROPERTY(orvane::PlayerTrackList videos READ videos WRITE setVideos NOTIFY videosChanged)
    Q_PROPERTY(orvane::PlayerTrackList subtitles READ subtitles WRITE setSubtitles NOTIFY subtitlesChanged)
    Q_PROPERTY(int selectedAudioIndex READ selectedAudioIndex WRITE setSelectedAudioIndex NOTIFY
                   selectedAudioIndexChanged)
    Q_PROPERTY(int selectedSubtitleIndex READ selectedSubtitleIndex WRITE setSelectedSubtitleIndex NOTIFY
                   selectedSubtitleIndexChanged)
    Q_PROPERTY(int selectedVideoIndex READ selectedVideoIndex WRITE setSelectedVideoIndex NOTIFY
                   selectedVideoIndexChanged)
    // The tracks the engine said it plays when it last listed them.
    Q_PROPERTY(int playingAudioIndex READ playingAudioIndex NOTIFY playingTracksChanged)
    Q_PROPERTY(int playingSubtitleIndex READ playingSubtitleIndex NOTIFY playingTracksChanged)
    Q_PROPERTY(int playingVideoIndex READ playingVideoIndex NOTIFY playingTracksChanged)

public:
    // A selected index that names no track.
    static constexpr int none = -1;

    explicit PlayerMediaState(QObject* parent = nullptr);

    const std::optional<ORVXMediaModel>& media() const { return media_; }
    QString title() const { return media_ && media_->title ? *media_->title : streamTitle_; }
    // The name of what plays when no item names it.
    void setStreamTitle(QString title);
    bool hasPlaylist() const { return !playlist_.isEmpty(); }
    void setMedia(std::optional<ORVXMediaModel> media);
    const QList<ORVXMediaModel>& playlist() const { return playlist_; }
    void setPlaylist(QList<ORVXMediaModel> playlist);

    const PlayerTrackList& audios() const { return audios_; }
    void setAudios(PlayerTrackList tracks);
    const PlayerTrackList& videos() const { return videos_; }
    void setVideos(PlayerTrackList tracks);
    const PlayerTrackList& subtitles() const { return subtitles_; }
    void setSubtitles(PlayerTrackList tracks);

    // Indexes into the lists above as the engine last listed them; `none` when nothing was chosen.
    int selectedAudioIndex() const { return selectedAudioIndex_; }
    void setSelectedAudioIndex(int index);
    int selectedSubtitleIndex() const { return selectedSubtitleIndex_; }
    void setSelectedSubtitleIndex(int index);
    int selectedVideoIndex() const { return selectedVideoIndex_; }
    void setSelectedVideoIndex(int index);

    // Indexes into the lists above of the tracks the engine plays; `none` when it did not say.
    // The viewer's choice, once made, is what the selected indexes hold.
    int playingAudioIndex() const { return playingAudioIndex_; }
    int playingSubtitleIndex() const { return playingSubtitleIndex_; }
    int playingVideoIndex() const { return playingVideoIndex_; }
    void setPlayingTracks(int video, int audio, int subtitle);

Q_SIGNALS:
    void mediaChanged();
    void titleChanged();
    void playlistChanged();
    void audiosChanged();
    void videosChanged();
    void subtitlesChanged();
    void selectedAudioIndexChanged();
    void selectedSubtitleIndexChanged();
    void selectedVideoIndexChanged();
    void playingTracksChanged();

private:
    std::optional<ORVXMediaModel> media_;
    QString streamTitle_;
    QList<ORVXMediaModel> playlist_;
    PlayerTrackList audios_;
    PlayerTrackList videos_;
    PlayerTrackList subtitles_;
    int selectedAudioIndex_ = none;
    int selectedSubtitleIndex_ = none;
    int selectedVideoIndex_ = none;
    int playingAudioIndex_ = none;
    int playingSubtitleIndex_ = none;
    int playingVideoIndex_ = none;
};

} // namespace orvane
