/*
 * Hosts the video view of a player inside a Qt Quick scene and creates the engine that draws into
 * it. The view is made once, when the item is both complete and in a window; its class depends on
 * the chosen player, the render backend and the scene graph's API. The engine is then handed to
 * the commander and the view model, through which later resizes reach it. Layout changes and
 * external display changes all request a polish, and updatePolish() moves the view between this
 * item and the external window. A placeholder as first child is the only record that the view is
 * away.
 */
#include "engine/MetalLayerRepresentable.h"

#include "core/registry/BeanContainer.h"
#include "engine/EdgePin.h"
#include "engine/ExternalScreenPlaceholder.h"
#include "engine/ExternalScreenRegistry.h"
#include "engine/ORVXGLRenderView.h"
#include "engine/ORVXMPVPlayerViewModel.h"
#include "engine/ORVXMetalRenderView.h"
#include "engine/ORVXPlayerRenderView.h"
#include "engine/ORVXVLCPlayerViewModel.h"
#include "engine/QuickItemPtr.h"
#include "engine/VLCFrameView.h"
#include "settings/VideoSettings.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

namespace orvane {

namespace {

bool libmpvIsDefault()
{
    return VideoSettings::shared().defaultPlayer() == VideoPlayerType::Mpv;
}

// Whether the window's scene graph draws with OpenGL: the libmpv views that draw into a
// framebuffer stay black (and never load) under any other.
bool drawsWithOpenGL(const QQuickWindow* window)
{
    // Without a window or its renderer, the API chosen for the whole application decides.
    const QSGRendererInterface* renderer = window ? window->rendererInterface() : nullptr;
    const QSGRendererInterface::GraphicsApi api =
        renderer ? renderer->graphicsApi() : QQuickWindow::graphicsApi();
    return api == QSGRendererInterface::OpenGL;
}

std::shared_ptr<QQuickItem> makeMPVRenderView(PlayerRenderBackend backend, bool openGL)
{
    // The software view draws under any scene graph.
    if (!openGL)
        return makeQuickItem<ORVXMetalRenderView>();
    switch (backend) {
    case PlayerRenderBackend::Metal:
        return makeQuickItem<ORVXMetalRenderView>();
    case PlayerRenderBackend::OpenGL:
        return makeQuickItem<ORVXGLRenderView>();
    // Under OpenGL this choice ends at the view returned after the switch, which serves as the
    // fallback.
    case PlayerRenderBackend::Vulkan:
        break;
    }
    return makeQuickItem<ORVXPlayerRenderView>();
}

// The first window on an external display, if any. A registry with scenes but no window
// yet counts as not in use: there is nowhere to show the video, so the page keeps it.
QQuickItem* externalContentItem()
{
    const ExternalScreenRegistry* registry = ExternalScreenRegistry::shared();
    if (!registry)
        return nullptr;
    const QList<QQuickItem*> items = registry->windowContentItems();
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace

MetalLayerRepresentable::MetalLayerRepresentable(QQuickItem* parent)
    : QQuickItem(parent)
    , renderType_(VideoSettings::shared().defaultRenderBackend())
{}

MetalLayerRepresentable::~MetalLayerRepresentable()
{
    // The view outlives this part of the item (the engine shares it) and tells of its drawing
    // when the base item lets it go; by then this is a bare QQuickItem, which must not hear it.
    if (contentView_)
        disconnect(contentView_.get(), nullptr, this, nullptr);
}

void MetalLayerRepresentable::setRenderType(PlayerRenderBackend renderType)
{
    // The backend only matters while the view is being chosen, so once that has begun a change is
    // ignored and no signal is sent.
    if (made_ || renderType == renderType_)
        return;
    renderType_ = renderType;
    Q_EMIT renderTypeChanged();
}

void MetalLayerRepresentable::setVideoURL(const QString& url)
{
    if (url == videoURL_)
        return;
    // Only stored here: createPlayer() reads it once, so a later change does not load anything by
    // itself; loadVideo() does that.
    videoURL_ = url;
    Q_EMIT videoURLChanged();
}

void MetalLayerRepresentable::setFixedSize(const QSizeF& size)
{
    // An unset size compares unequal to any size, so the first call takes effect even for an empty
    // one.
    if (fixedSize_ == size)
        return;
    fixedSize_ = size;
    polish();
    Q_EMIT fixedSizeChanged();
}

void MetalLayerRepresentable::resetFixedSize()
{
    if (!fixedSize_)
        return;
    // The item keeps its last size; updatePolish() merely stops enforcing one.
    fixedSize_.reset();
    polish();
    Q_EMIT fixedSizeChanged();
}

void MetalLayerRepresentable::setCommander(WeakPlayerRef* commander)
{
    if (commander == commander_)
        return;
    // Only makeView() writes the engine into the commander, so it has to be set before the view is
    // made.
    commander_ = commander;
    Q_EMIT commanderChanged();
}

void MetalLayerRepresentable::setViewModel(WeakPlayerRef* viewModel)
{
    if (viewModel == viewModel_)
        return;
    viewModel_ = viewModel;
    // The polish gets a view model that arrives after the engine its player, through
    // handPlayerToViewModel().
    polish();
    Q_EMIT viewModelChanged();
}

void MetalLayerRepresentable::loadVideo(const QString& url)
{
    // Before the engine exists the call has no effect, and the URL is not remembered.
    if (player_)
        player_->loadVideo(url);
}

void MetalLayerRepresentable::componentComplete()
{
    // The base call comes first because it is what makes isComponentComplete() true. Completion
    // and entering a window can happen in either order; whichever comes second makes the view.
    QQuickItem::componentComplete();
    makeViewWhenShown();
}

void MetalLayerRepresentable::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && value.window)
        makeViewWhenShown();
}

void MetalLayerRepresentable::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone needs no new layout. When updatePolish() sets the fixed size, this requests one
    // more pass, which finds the size unchanged and so settles.
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void MetalLayerRepresentable::makeViewWhenShown()
{
    // Items made by QML are complete only after all their properties were set.
    if (!made_ && window() && isComponentComplete())
        makeView();
}

void MetalLayerRepresentable::makeView()
{
    // Set before any other work, so that a scene change or a new backend arriving during the steps
    // below cannot start a second view.
    made_ = true;
    std::shared_ptr<QQuickItem> view = libmpvIsDefault()
                                           ? makeMPVRenderView(renderType_, drawsWithOpenGL(window()))
                                           : makeQuickItem<VLCFrameView>();
    player_ = createPlayer(view);
    if (commander_)
        commander_->setValue(player_);
    if (viewModel_)
        viewModel_->setValue(player_);
    // Input goes to the controls over the video, never to the video itself.
    view->setEnabled(false);
    // Must be set before letViewDrawUnderScene() is called, in either branch below, because that
    // acts on this member. The connection follows at once so that the first change it causes is
    // heard.
    contentView_ = view;
    if (auto* glView = qobject_cast<ORVXGLRenderView*>(view.get()))
        connect(glView, &ORVXGLRenderView::drawsUnderSceneChanged, this,
                &MetalLayerRepresentable::videoUnderSceneChanged);

    if (ExternalScreenRegistry* registry = ExternalScreenRegistry::shared())
        connect(registry, &ExternalScreenRegistry::changed, this, &QQuickItem::polish);

    if (!externalContentItem()) {
        EdgePin::pin(view.get(), this);
        letViewDrawUnderScene(true);
        auto* render = dynamic_cast<ORVXVideoRender*>(view.get());
        if (render && render->supportsOnResize()) {
            // The view holds this callback, so a shared pointer to the view in it would keep the
            // view alive forever. The view model is the one set at this moment; one that comes
            // later gets its sizes from updatePolish().
            render->setOnResize([viewModel = viewModel_, weakView = std::weak_ptr<QQuickItem>(view)] {
                const std::shared_ptr<QQuickItem> renderView = weakView.lock();
                if (!viewModel || !renderView)
                    return;
                if (const std::shared_ptr<ORVXVideoPlayer> player = viewModel->value())
                    player->resize(renderView->size());
            });
        }
    } else {
        // The view moves out first, so that the placeholder can be this item's first child, where
        // updatePolish() looks for it.
        moveToExternalDisplay(view.get());
        showPlaceholder();
    }
    polish();
    Q_EMIT viewMade();
}

// The engine follows from the view's class: a VLCFrameView passes its sink to the VLC engine, and
// any other view goes to the libmpv engine as its drawing interface. Loading may begin in here,
// before makeView() hands the engine to the commander.
std::shared_ptr<ORVXVideoPlayer>
MetalLayerRepresentable::createPlayer(const std::shared_ptr<QQuickItem>& view)
{
    std::shared_ptr<ORVXVideoPlayer> player;
    if (auto* frameView = qobject_cast<VLCFrameView*>(view.get()))
        player = ORVXVLCPlayerViewModel::initWithLayer(frameView->sink());
    else
        player = ORVXMPVPlayerViewModel::initWithLayer(std::dynamic_pointer_cast<ORVXVideoRender>(view));
    player_ = player;
    if (!player)
        return player;
    // The delegate goes in before loading starts, so that it does not miss what the load reports
    // early.
    if (delegate_)
        player->setDelegate(delegate_);
    // An engine whose view cannot show a picture yet loads once it can.
    if (!videoURL_.isEmpty())
        load(player);
    if (const auto lifecycle = std::dynamic_pointer_cast<AppLifecycleAction>(player))
        BeanContainer::shared().setBean<AppLifecycleAction>(lifecycle);
    return player;
}

void MetalLayerRepresentable::load(const std::shared_ptr<ORVXVideoPlayer>& player)
{
    if (!player)
        return;
    if (option_)
        player->loadVideo(videoURL_, *option_);
    else
        player->loadVideo(videoURL_);
}

void MetalLayerRepresentable::moveToExternalDisplay(QQuickItem* renderView)
{
    QQuickItem* external = externalContentItem();
    if (!external || !renderView)
        return;
    // The list is a copy, so unpinning may change the window's children without disturbing the
    // loop.
    const QList<QQuickItem*> shown = external->childItems();
    for (QQuickItem* child : shown)
        EdgePin::unpin(child);
    // What that window shows under it is not this page's to make transparent.
    letViewDrawUnderScene(false);
    EdgePin::pin(renderView, external);
    if (viewModel_) {
        if (const std::shared_ptr<ORVXVideoPlayer> player = viewModel_->value())
            player->resize(external->size());
    }
}

void MetalLayerRepresentable::showPlaceholder()
{
    // The constructor argument gives ownership, while the parent item puts the placeholder in the
    // scene and in childItems(). Centring takes half the leftover space: 800 wide with a 200 wide
    // placeholder gives x = 300.
    auto* placeholder = new ExternalScreenPlaceholder(this);
    placeholder->setParentItem(this);
    placeholder->setPosition(
        QPointF((width() - placeholder->width()) / 2, (height() - placeholder->height()) / 2));
}

// Compares where the view is with where it should be. With placeholder and external window it only
// recentres; with the window but no placeholder it moves the view out; with a placeholder but no
// window it brings the view back after sizing; with neither it just sizes. Each path ends by
// offering the engine to the view model.
void MetalLayerRepresentable::updatePolish()
{
    const bool external = externalContentItem() != nullptr;
    // value(0) gives null when there are no children, and the cast passes that on, so an empty
    // item counts as having no placeholder.
    QQuickItem* first = childItems().value(0);
    auto* placeholder = qobject_cast<ExternalScreenPlaceholder*>(first);
    bool bringBack = false;

    if (placeholder && external) {
        placeholder->setPosition(
            QPointF((width() - placeholder->width()) / 2, (height() - placeholder->height()) / 2));
        handPlayerToViewModel();
        return;
    }
    if (placeholder) {
        bringBack = true;
    } else if (external) {
        if (first)
            moveToExternalDisplay(first);
        showPlaceholder();
        handPlayerToViewModel();
        return;
    }

    if (fixedSize_) {
        setPosition(QPointF(0, 0));
        setSize(*fixedSize_);
    }
    if (viewModel_) {
        if (const std::shared_ptr<ORVXVideoPlayer> player = viewModel_->value())
            player->resize(size());
    }

    if (bringBack && contentView_) {
        const QList<QQuickItem*> shown = childItems();
        for (QQuickItem* child : shown) {
            if (child == contentView_.get())
                continue;
            // Deletion waits for the event loop, but detaching takes effect now; otherwise another
            // pass before then could still find the placeholder first and bring the view back
            // again.
            child->setParentItem(nullptr);
            child->deleteLater();
        }
        EdgePin::pin(contentView_.get(), this);
        letViewDrawUnderScene(true);
    }
    handPlayerToViewModel();
}

void MetalLayerRepresentable::letViewDrawUnderScene(bool may)
{
    // The cast gives null for other kinds of view and before one is made, so the call then does
    // nothing.
    if (auto* glView = qobject_cast<ORVXGLRenderView*>(contentView_.get()))
        glView->setMayDrawUnderScene(may);
}

bool MetalLayerRepresentable::videoUnderScene() const
{
    const auto* glView = qobject_cast<const ORVXGLRenderView*>(contentView_.get());
    return glView && glView->drawsUnderScene();
}

void MetalLayerRepresentable::handPlayerToViewModel()
{
    // The view model may come later than the engine; it gets the engine on the next turn.
    if (!viewModel_ || viewModel_->value() || !player_)
        return;
    // With this item as context, the queued call is dropped if the item is destroyed first. The
    // view model is checked again inside because it may be gone by then. Several passes may queue
    // the call before the first runs; they all set the item's current engine.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (viewModel_)
                viewModel_->setValue(player_);
        },
        Qt::QueuedConnection);
}

} // namespace orvane

#include "moc_MetalLayerRepresentable.cpp"

// Header-only ORVXPlayerRenderView and WeakPlayerRef, whose headers this file includes.
#include "moc_ORVXPlayerRenderView.cpp"
#include "moc_WeakPlayerRef.cpp"
