/*
 * Carries out what the viewer picks in the side panel. select sends track rows to the control
 * callbacks and playlist rows to the media state, while selectDanmaku starts a load and returns at
 * once. Both do nothing without a view model; the callbacks are needed for track rows only. Both
 * objects are held by QPointer, which turns null when they are destroyed, hence the test before
 * each use.
 */
#include "player/PlayerEventActions.h"

#include "core/platform/Log.h"
#include "danmaku/DanDanVariant.h"
#include "danmaku/DanmakuViewModel.h"
#include "player/PlayerControlCallbacks.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerUIState.h"
#include "player/PlayerViewModel.h"
#include "player/SidePanelType.h"

#include <QPointer>

#include <QCoro/QCoroTask>

namespace orvane {

namespace {

const QString selectFunction = QStringLiteral("onSelect(index:type:)");

// Holds the scheduler weakly: a player closed while the comments download lets it go at
// once, and its load then stores and logs nothing.
QCoro::Task<void> logWhenLoaded(QCoro::Task<void> loading, QPointer<DanmakuViewModel> scheduler,
                                QString title, qint64 episodeId)
{
    // The scheduler may be destroyed during this wait, so the pointer is tested only afterwards.
    co_await std::move(loading);
    if (!scheduler)
        co_return;
    ORV_LOG(QStringLiteral("onSelectDanmaku(anime:episode:)"),
            QStringLiteral("已加载弹幕: ") + title + QStringLiteral(" - 第") + QString::number(episodeId) +
                QStringLiteral("集"));
}

} // namespace

void PlayerEventActions::setViewModel(PlayerViewModel* viewModel)
{
    if (viewModel == viewModel_)
        return;
    viewModel_ = viewModel;
    Q_EMIT viewModelChanged();
}

void PlayerEventActions::setCallbacks(PlayerControlCallbacks* callbacks)
{
    if (callbacks == callbacks_)
        return;
    callbacks_ = callbacks;
    Q_EMIT callbacksChanged();
}

void PlayerEventActions::select(int index, const QString& type)
{
    if (!viewModel_)
        return;
    const std::optional<SidePanelType> given = sidePanelTypeFromName(type);
    // A name that matches no panel is refused here; otherwise it would fall through to the current
    // panel below and act on the wrong list.
    if (!type.isEmpty() && !given)
        return;
    switch (given.value_or(viewModel_->uiState()->currentPanelType())) {
    case SidePanelType::subtitle:
        if (callbacks_)
            callbacks_->selectSubtitle(index);
        break;
    case SidePanelType::audio:
        if (callbacks_)
            callbacks_->selectAudio(index);
        break;
    case SidePanelType::video:
        if (callbacks_)
            callbacks_->selectVideo(index);
        break;
    case SidePanelType::track:
        ORV_LOG(selectFunction, QStringLiteral("track %1").arg(index));
        break;
    case SidePanelType::playlist: {
        ORV_LOG(selectFunction, QStringLiteral("playlist %1").arg(index));
        const auto& state = viewModel_->mediaState();
        // The index comes from QML and at() requires one in range, so both bounds are tested
        // first.
        if (index >= 0 && index < state->playlist().size())
            state->setMedia(state->playlist().at(index));
        break;
    }
    }
}

void PlayerEventActions::selectDanmaku(const QVariantMap& anime, const QVariantMap& episode)
{
    if (!viewModel_)
        return;
    DanmakuViewModel* scheduler = viewModel_->danmakuViewModel().get();
    DanDanAnime chosen = animeFromVariantMap(anime);
    const DanDanEpisode picked = episodeFromVariantMap(episode);
    // Copied before chosen is moved into the load, because the log line needs the title later. An
    // anime without a title logs an empty one.
    const QString title = chosen.animeTitle.value_or(QString());
    QCoro::Task<void> loading = scheduler->loadDanmaku(std::move(chosen), picked);
    // Runs on by itself; nothing waits for the comments.
    QCoro::connect(logWhenLoaded(std::move(loading), scheduler, title, picked.episodeId), this, [] {});
}

} // namespace orvane

#include "moc_PlayerEventActions.cpp"
