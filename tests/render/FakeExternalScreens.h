#pragma once

#include "RenderTestSupport.h"

#include "engine/ExternalScreenRegistry.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace orvane::test {

// Stands in for the shell's registry of external displays: a display can be connected
// (its window opens) and disconnected (the window is announced gone, then destroyed), and
// scenes can be counted without a window. Installed while it lives.
class FakeExternalScreens final : public ExternalScreenRegistry
{
public:
    explicit FakeExternalScreens(QSize size = QSize(1280, 720))
        : size_(size)
    {
        installShared(this);
    }

    ~FakeExternalScreens() override { installShared(nullptr); }

    QList<QQuickItem*> windowContentItems() const override
    {
        return window_ ? QList<QQuickItem*>{window_->contentItem()} : QList<QQuickItem*>{};
    }
    int sceneCount() const override { return scenes_; }

    void openWindow()
    {
        window_ = makeWindow(size_);
        // A display's window fills it from the start.
        window_->contentItem()->setSize(size_);
        window_->show();
        Q_EMIT changed();
    }

    void closeWindow()
    {
        std::unique_ptr<QQuickWindow> closing = std::move(window_);
        Q_EMIT changed();
    }

    void setSceneCount(int scenes)
    {
        scenes_ = scenes;
        Q_EMIT changed();
    }

    QQuickWindow* window() const { return window_.get(); }
    QQuickItem* content() const { return window_ ? window_->contentItem() : nullptr; }

private:
    QSize size_;
    std::unique_ptr<QQuickWindow> window_;
    int scenes_ = 0;
};

} // namespace orvane::test
