/*
 * Stores the two flags and signals after each write, so a directly connected slot already reads
 * the new value.
 */
#include "player/PlayerPlaybackState.h"

namespace orvane {

PlayerPlaybackState::PlayerPlaybackState(QObject* parent)
    : QObject(parent)
{}

void PlayerPlaybackState::setIsLoading(bool loading)
{
    isLoading_ = loading;
    Q_EMIT isLoadingChanged();
}

void PlayerPlaybackState::setIsPlaying(bool playing)
{
    isPlaying_ = playing;
    Q_EMIT isPlayingChanged();
}

void PlayerPlaybackState::SmartProxy::setIsLoading(bool loading)
{
    // The null test guards against a state destroyed before this call.
    if (target_ && target_->isLoading() != loading)
        target_->setIsLoading(loading);
}

} // namespace orvane

#include "moc_PlayerPlaybackState.cpp"
