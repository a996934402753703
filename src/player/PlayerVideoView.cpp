/*
 * Wraps one host item and keeps its zoom and turn equal to the picture's transform state. The
 * inputs are handed over once, in the constructor; after that the state's two change signals drive
 * the host.
 */
#include "player/PlayerVideoView.h"

#include "engine/EdgePin.h"
#include "engine/MetalLayerRepresentable.h"
#include "engine/ORVXVideoPlayerDelegate.h"
#include "engine/WeakPlayerRef.h"
#include "player/PlayerViewModel.h"
#include "player/PlayerViewTransformState.h"

namespace orvane {

PlayerVideoView::PlayerVideoView(Inputs inputs, QQuickItem* parent)
    : QQuickItem(parent)
    , host_(new MetalLayerRepresentable(this))
    , transform_(inputs.viewModel ? inputs.viewModel->videoUIState().get() : nullptr)
{
    setObjectName(QStringLiteral("playerVideoView"));
    // Disabling an item also disables its children, so the host inside gets no mouse or key input
    // either.
    setEnabled(false);
    host_->setDelegate(std::move(inputs.delegate));
    host_->setVideoURL(inputs.videoURL);
    host_->setOption(std::move(inputs.option));
    host_->setCommander(inputs.commander);
    if (inputs.viewModel)
        host_->setViewModel(inputs.viewModel->playerRef());
    host_->setParentItem(this);
    EdgePin::pin(host_, this);
    if (transform_) {
        connect(transform_, &PlayerViewTransformState::scaleFactorChanged, this,
                &PlayerVideoView::applyTransform);
        connect(transform_, &PlayerViewTransformState::rotationAngleChanged, this,
                &PlayerVideoView::applyTransform);
    }
    // The signals report later changes only, so the values the state already holds are applied
    // here once.
    applyTransform();
}

PlayerVideoView::~PlayerVideoView() = default;

void PlayerVideoView::applyTransform()
{
    // Null when built without a view model; the host's scale and rotation are then left alone.
    if (!transform_)
        return;
    // A uniform zoom and a turn about the same centre give the same picture in either order.
    host_->setTransformOrigin(QQuickItem::Center);
    host_->setScale(transform_->scaleFactor());
    host_->setRotation(transform_->rotationAngle());
}

} // namespace orvane

#include "moc_PlayerVideoView.cpp"
