/*
 * Holds the current medium, the playlist, the track lists and the selected and playing indices.
 * Setters store what they are given unchecked, so an index is not compared with its list, and then
 * signal even when the value is equal.
 */
#include "player/PlayerMediaState.h"

namespace orvane {

PlayerMediaState::PlayerMediaState(QObject* parent)
    : QObject(parent)
{}

void PlayerMediaState::setMedia(std::optional<ORVXMediaModel> media)
{
    media_ = std::move(media);
    Q_EMIT mediaChanged();
    // The title is announced along with the medium, and setStreamTitle uses the same signal.
    Q_EMIT titleChanged();
}

void PlayerMediaState::setStreamTitle(QString title)
{
    streamTitle_ = std::move(title);
    Q_EMIT titleChanged();
}

void PlayerMediaState::setPlaylist(QList<ORVXMediaModel> playlist)
{
    playlist_ = std::move(playlist);
    Q_EMIT playlistChanged();
}

void PlayerMediaState::setAudios(PlayerTrackList tracks)
{
    audios_ = std::move(tracks);
    Q_EMIT audiosChanged();
}

void PlayerMediaState::setVideos(PlayerTrackList tracks)
{
    videos_ = std::move(tracks);
    Q_EMIT videosChanged();
}

void PlayerMediaState::setSubtitles(PlayerTrackList tracks)
{
    subtitles_ = std::move(tracks);
    Q_EMIT subtitlesChanged();
}

void PlayerMediaState::setSelectedAudioIndex(int index)
{
    selectedAudioIndex_ = index;
    Q_EMIT selectedAudioIndexChanged();
}

void PlayerMediaState::setPlayingTracks(int video, int audio, int subtitle)
{
    // All three indices are written before the single signal, so a listener never sees a new video
    // index beside an old audio or subtitle one.
    playingVideoIndex_ = video;
    playingAudioIndex_ = audio;
    playingSubtitleIndex_ = subtitle;
    Q_EMIT playingTracksChanged();
}

void PlayerMediaState::setSelectedSubtitleIndex(int index)
{
    selectedSubtitleIndex_ = index;
    Q_EMIT selectedSubtitleIndexChanged();
}

void PlayerMediaState::setSelectedVideoIndex(int index)
{
    selectedVideoIndex_ = index;
    Q_EMIT selectedVideoIndexChanged();
}

} // namespace orvane

#include "moc_PlayerMediaState.cpp"
