/*
 * Brings engine events over to the GUI thread and applies them to the view model, the tracking
 * service, the danmaku clock and the position store. onPlayEvent queues an event, handle picks the
 * handler by its type, and the handler reads the map by key, treating a value of the wrong type as
 * missing. The first progress event with a time sets playbackConfirmed_; pause reports, saved
 * positions and the end callback wait for that flag, so resetPlayback has to be called before
 * another item is opened.
 */
#include "player/PlayerDelegate.h"

#include "core/platform/SystemSound.h"
#include "core/storage/TVPlaybackPositionManager.h"
#include "danmaku/DanmakuViewModel.h"
#include "engine/GuiThreadQueue.h"
#include "engine/ORVXVideoPlayer.h"
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerPlaybackState.h"
#include "player/PlayerSettingsState.h"
#include "player/PlayerViewModel.h"
#include "server/PlayerTrackingService.h"

#include <QCoreApplication>
#include <QThread>

#include <cmath>

namespace orvane {

namespace {

const QString timeKey = QStringLiteral("time");
const QString stateKey = QStringLiteral("state");
const QString errorKey = QStringLiteral("error");

// Goes by the stored type, not by whether a conversion would work: a string such as "12" is
// refused, so text never turns into a position.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// A value of another type counts as missing.
std::optional<double> numberAt(const QVariantMap& data, const QString& key)
{
    const auto found = data.constFind(key);
    if (found == data.constEnd() || !isNumber(*found))
        return std::nullopt;
    return found->toDouble();
}

// A Boolean, or a number read as one (0 false); nothing for anything else.
std::optional<bool> flagAt(const QVariantMap& data, const QString& key)
{
    const auto found = data.constFind(key);
    if (found == data.constEnd())
        return std::nullopt;
    if (found->typeId() == QMetaType::Bool)
        return found->toBool();
    if (isNumber(*found))
        return found->toDouble() != 0;
    return std::nullopt;
}

} // namespace

PlayerDelegate::PlayerDelegate(TVPlaybackPositionManager& positions)
    : positions_(positions)
{}

PlayerDelegate::PlayerDelegate()
    : PlayerDelegate(TVPlaybackPositionManager::shared())
{}

PlayerDelegate::~PlayerDelegate()
{
    // An engine may let go of the delegate last, on its own thread; what the delegate holds
    // belongs to the GUI thread and is let go there.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // The queued function has an empty body; its captures do the work, since they carry the
        // last references along and release them when the function itself is destroyed.
        GuiThreadQueue::async([viewModel = std::move(viewModel_), tracking = std::move(tracking_),
                               danmaku = std::move(danmakuViewModel_), failure = std::move(onFailure_),
                               end = std::move(onEnd_)] {});
    }
}

void PlayerDelegate::onPlayEvent(quint64 type, const QVariantMap& data)
{
    // The lock also keeps the delegate alive until handle returns, even if a callback run from it
    // drops the page's own reference.
    GuiThreadQueue::async([self = weak_from_this(), type, data] {
        if (const std::shared_ptr<PlayerDelegate> delegate = self.lock())
            delegate->handle(type, data);
    });
}

void PlayerDelegate::handle(quint64 type, const QVariantMap& data)
{
    switch (PlayEventType(type)) {
    case PlayEventType::progress:
        onProgress(data);
        break;
    case PlayEventType::pauseChanged:
        onPauseChanged(data);
        break;
    case PlayEventType::buffering:
        onBuffering(data);
        break;
    case PlayEventType::duration:
        onDuration(data);
        break;
    case PlayEventType::ended:
        onEnded(data);
        break;
    case PlayEventType::seekableRangesChanged:
        if (viewModel_)
            viewModel_->reloadSeekableRanges();
        break;
    }
}

void PlayerDelegate::onProgress(const QVariantMap& data)
{
    // Done before the time is looked at, so a progress event without a usable time still ends the
    // loading state.
    if (viewModel_)
        viewModel_->playbackState()->proxy().setIsLoading(false);
    const std::optional<double> time = numberAt(data, timeKey);
    if (!time)
        return;
    if (viewModel_)
        viewModel_->mediaPlaybackState()->setProgress(*time);
    if (!playbackConfirmed_) {
        // The first position is where the play really starts, the resume point included.
        playbackConfirmed_ = true;
        // The first position goes out as the start alone: a play resumed at 95 s sends start(95),
        // and progress reports begin with the next event.
        if (tracking_)
            tracking_->start(*time);
    } else if (tracking_) {
        tracking_->progress(false, *time);
    }

    // Another item starts its own count.
    const std::optional<QString> item = trackedItemId();
    if (item != markedItemId_) {
        markedItemId_ = item;
        // With the mark at 0, an item resumed at 95 s is saved at its first position, while one
        // starting at 4 s waits until it reaches 10 s.
        lastSavedPosition_ = 0;
    }
    // Either way, so that a seek back keeps saving.
    if (std::abs(*time - lastSavedPosition_) >= saveInterval) {
        // A seek from 120 s back to 30 s is a move of 90 s and saves at once. The mark moves on
        // even when savePosition declines for want of a tracked item.
        savePosition(*time);
        lastSavedPosition_ = *time;
    }

    if (danmakuViewModel_)
        danmakuViewModel_->updateTime(static_cast<float>(*time));
}

void PlayerDelegate::onPauseChanged(const QVariantMap& data)
{
    const std::optional<bool> paused = flagAt(data, stateKey);
    // Without a readable state the playing flag stays as it was, although the report below then
    // counts the event as a pause.
    if (viewModel_ && paused)
        viewModel_->playbackState()->setIsPlaying(!*paused);
    if (!playbackConfirmed_)
        return;
    if (tracking_) {
        // An event that does not say reports a pause, as the server expects on a change.
        if (paused.value_or(true))
            tracking_->progress(true, -1);
        else
            tracking_->progress(false, viewModel_ ? viewModel_->mediaPlaybackState()->progress() : 0);
    }
    // Saved whatever the distance from the last save, and without moving the periodic mark.
    if (const std::optional<double> time = numberAt(data, timeKey))
        savePosition(*time);
}

void PlayerDelegate::onBuffering(const QVariantMap& data)
{
    // Only an explicit false or 0 stops here; a missing state compares unequal to false and counts
    // as buffering. The loading flag is not cleared here but by the next progress event or by an
    // end with an error.
    if (flagAt(data, stateKey) == false)
        return;
    if (viewModel_)
        viewModel_->playbackState()->proxy().setIsLoading(true);
}

void PlayerDelegate::onDuration(const QVariantMap& data)
{
    if (!viewModel_)
        return;
    // The event's own time wins, then the engine's answer; with neither the duration becomes 0.
    double duration = 0;
    if (const std::optional<double> time = numberAt(data, timeKey))
        duration = *time;
    else if (const std::shared_ptr<ORVXVideoPlayer> engine = viewModel_->player())
        duration = engine->duration();
    viewModel_->mediaPlaybackState()->setDuration(duration);
    viewModel_->settingsState()->setVolume(SystemSound::volume());
    viewModel_->reloadTracks();
}

void PlayerDelegate::onEnded(const QVariantMap& data)
{
    // A medium that could not be opened ends without ever playing: stop waiting for it.
    const auto error = data.constFind(errorKey);
    // The presence of the key decides, not its text. An end without it runs the end callback only
    // if a position had been seen for this item.
    if (error == data.constEnd()) {
        if (playbackConfirmed_ && onEnd_)
            onEnd_();
        return;
    }
    if (viewModel_)
        viewModel_->playbackState()->proxy().setIsLoading(false);
    if (onFailure_)
        onFailure_(error->toString());
}

std::optional<QString> PlayerDelegate::trackedItemId() const
{
    if (!tracking_ || !tracking_->playbackData())
        return std::nullopt;
    return tracking_->playbackData()->ItemId;
}

void PlayerDelegate::savePosition(double position)
{
    const std::optional<QString> item = trackedItemId();
    // All saves pass this check, so callers need not test for an item. The duration passed on may
    // still be 0 when a position arrives before the duration event.
    if (!item || !viewModel_ || !playbackConfirmed_)
        return;
    positions_.savePosition(*item, position, viewModel_->mediaPlaybackState()->duration());
}

} // namespace orvane
