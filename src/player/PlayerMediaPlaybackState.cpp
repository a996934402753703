/*
 * Stores the position, duration and seekable ranges; each setter writes its field before it
 * signals, so a slot that reads back at once gets the new value.
 */
#include "player/PlayerMediaPlaybackState.h"

namespace orvane {

PlayerMediaPlaybackState::PlayerMediaPlaybackState(QObject* parent)
    : QObject(parent)
{}

void PlayerMediaPlaybackState::setSeekableRanges(std::optional<ORVXSeekableRangeList> ranges)
{
    seekableRanges_ = std::move(ranges);
    Q_EMIT seekableRangesChanged();
}

void PlayerMediaPlaybackState::setProgress(double progress)
{
    progress_ = progress;
    Q_EMIT progressChanged();
}

void PlayerMediaPlaybackState::setDuration(double duration)
{
    duration_ = duration;
    Q_EMIT durationChanged();
}

} // namespace orvane

#include "moc_PlayerMediaPlaybackState.cpp"
