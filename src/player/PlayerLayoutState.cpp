/*
 * Translates the panel kind and the orientation between the enums of the player's state and the
 * names QML uses. Nothing is cached: the getters read through the view model on each call, and the
 * state objects' own change signals are passed on as this object's signals.
 */
#include "player/PlayerLayoutState.h"

#include "player/PlayerSettingsState.h"
#include "player/PlayerUIState.h"
#include "player/PlayerViewModel.h"
#include "player/SidePanelType.h"
#include "player/VideoOrientation.h"

namespace orvane {

namespace {

QString panelName(SidePanelType type)
{
    switch (type) {
    case SidePanelType::subtitle:
        return QStringLiteral("subtitle");
    case SidePanelType::audio:
        return QStringLiteral("audio");
    case SidePanelType::video:
        return QStringLiteral("video");
    case SidePanelType::track:
        return QStringLiteral("track");
    case SidePanelType::playlist:
        return QStringLiteral("playlist");
    }
    return {};
}

} // namespace

void PlayerLayoutState::setViewModel(PlayerViewModel* viewModel)
{
    if (viewModel == viewModel_)
        return;
    // The connections start at the old model's state objects, not at the model, so they are kept
    // by handle and cut one by one; otherwise the old states would go on signalling here.
    for (const auto& connection : std::as_const(connections_))
        disconnect(connection);
    connections_.clear();
    viewModel_ = viewModel;
    if (viewModel_) {
        connections_.append(connect(viewModel_->uiState().get(), &PlayerUIState::currentPanelTypeChanged,
                                    this, &PlayerLayoutState::panelTypeChanged));
        connections_.append(connect(viewModel_->settingsState().get(),
                                    &PlayerSettingsState::orientationChanged, this,
                                    &PlayerLayoutState::orientationChanged));
    }
    // Both names are read through the view model, so replacing it can change them without either
    // state object signalling.
    Q_EMIT viewModelChanged();
    Q_EMIT panelTypeChanged();
    Q_EMIT orientationChanged();
}

QString PlayerLayoutState::panelType() const
{
    return viewModel_ ? panelName(viewModel_->uiState()->currentPanelType()) : QString();
}

QString PlayerLayoutState::orientation() const
{
    return viewModel_ ? rawValue(viewModel_->settingsState()->orientation()) : QString();
}

void PlayerLayoutState::setOrientation(const QString& name)
{
    const std::optional<VideoOrientation> orientation = videoOrientationFromRawValue(name);
    // No signal is emitted here; it comes back through the connection made in setViewModel.
    if (viewModel_ && orientation)
        viewModel_->settingsState()->setOrientation(*orientation);
}

} // namespace orvane

#include "moc_PlayerLayoutState.cpp"
