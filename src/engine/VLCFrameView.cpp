#include "engine/VLCFrameView.h"

#include "engine/VLCFrameSink.h"

#include <atomic>
#include <mutex>

namespace orvane {

// The sink calls back on libvlc's video thread and may still do so after this view is
// gone, so the callback reaches the view only through this link, which the view cuts in
// its destructor.
struct VLCFrameView::Link
{
    std::mutex mutex;
    VLCFrameView* view = nullptr;
    std::atomic<bool> uploadPending = false;
};

VLCFrameView::VLCFrameView(QQuickItem* parent)
    : FrameTextureItem(parent)
    , sink_(std::make_shared<VLCFrameSink>())
    , link_(std::make_shared<Link>())
{
    link_->view = this;
    sink_->setFrameReady([weak = std::weak_ptr<Link>(link_)] {
        const std::shared_ptr<Link> link = weak.lock();
        if (!link || link->uploadPending.exchange(true))
            return;
        // Held while posting: the view cannot finish its destructor meanwhile, and a post
        // to a destroyed view is dropped with it.
        std::lock_guard lock(link->mutex);
        if (link->view)
            QMetaObject::invokeMethod(
                link->view, [view = link->view] { view->showLatestFrame(); }, Qt::QueuedConnection);
    });
}

VLCFrameView::~VLCFrameView()
{
    sink_->setFrameReady({});
    std::lock_guard lock(link_->mutex);
    link_->view = nullptr;
}

void VLCFrameView::showLatestFrame()
{
    link_->uploadPending = false;
    if (window())
        updateTexture(sink_->latestFrame());
}

} // namespace orvane

#include "moc_VLCFrameView.cpp"
