#pragma once

#include "engine/ORVXVideoRender.h"

#include <QSizeF>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane::test {

// A render view without a screen: libmpv's software render API draws every frame into a
// small buffer on a thread of the view's own, as a real software view would, so that
// playback paces itself as it does on screen. It remembers the handle it was given so
// that tests can read libmpv's options back.
class HeadlessRenderView final : public ORVXVideoRender
{
public:
    explicit HeadlessRenderView(MPVRenderAPI api = MPVRenderAPI::software);
    ~HeadlessRenderView() override;

    void display() override {}
    void clean() override { cleanDisplayLink(); }
    MPVRenderAPI mpvRenderAPI() const override { return api_; }
    mpv_render_context* createContext(mpv_handle* mpv) override;
    bool supportsCleanDisplayLink() const override { return true; }
    void cleanDisplayLink() override;
    void setDrawableSize(const QSizeF& size) override;

    mpv_handle* handle() const { return handle_; }
    // The thread that stopped its drawing first, or null while it draws.
    QThread* cleanedOn() const;
    int framesRendered() const { return frames_.load(); }
    // Called on the drawing thread after each frame with a picture in it (anything but black,
    // which libmpv draws before the first video frame arrives). Set before the engine starts.
    void setPictureObserver(std::function<void()> observer) { pictureObserver_ = std::move(observer); }
    int drawableSizeChanges() const { return sizeChanges_.load(); }
    QSizeF drawableSize() const;

private:
    static void onUpdate(void* context);
    void renderLoop();

    const MPVRenderAPI api_;
    mpv_handle* handle_ = nullptr;
    mpv_render_context* ctx_ = nullptr;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool updatePending_ = false;
    bool stopping_ = false;
    QSizeF size_;
    QThread* cleanedOn_ = nullptr;
    std::vector<unsigned char> pixels_;
    std::function<void()> pictureObserver_;
    std::atomic<int> frames_{0};
    std::atomic<int> sizeChanges_{0};
};

} // namespace orvane::test
