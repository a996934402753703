#pragma once

#include <QPointer>
#include <QQuickItem>

#ifndef Q_MOC_RUN
#include "engine/PlayerOption.h"
#endif

#include <memory>
#include <optional>

namespace orvane {

class MetalLayerRepresentable;
class ORVXVideoPlayerDelegate;
class PlayerViewTransformState;
class PlayerViewModel;
class WeakPlayerRef;

// The player page's video: the view host with the page's delegate, URL, option and engine
// holders, zoomed and turned about its centre as the picture's transform state says. It
// takes no input; the layers above it do.
class PlayerVideoView : public QQuickItem
{
    Q_OBJECT

public:
    struct Inputs
    {
        std::shared_ptr<ORVXVideoPlayerDelegate> delegate;
        QString videoURL;
        std::optional<PlayerOption> option;
        WeakPlayerRef* commander = nullptr;
        std::shared_ptr<PlayerViewModel> viewModel;
    };

    // The host is made now and makes its engine once this item is shown in a window.
    explicit PlayerVideoView(Inputs inputs, QQuickItem* parent = nullptr);
    ~PlayerVideoView() override;

    MetalLayerRepresentable* host() const { return host_; }

private:
    void applyTransform();

    MetalLayerRepresentable* host_; // a child item
    QPointer<PlayerViewTransformState> transform_;
};

} // namespace orvane
