#pragma once

#include "RenderTestSupport.h"

#include "engine/ExternalScreenRegistry.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace orvane::test {

// Stands in for the shell's registry of external displays: one window of its own that can
// be opened and closed, and a count of scenes. Installed while it lives.
class FakeExternalScreens final : public ExternalScreenRegistry
{
public:
    explicit FakeExternalScreens(QSize size = QSize(1280, 720))
        : window_(makeWindow(size))
    {
        // A display's window fills it from the start.
        window_->contentItem()->setSize(size);
        installShared(this);
    }

    ~FakeExternalScreens() override { installShared(nullptr); }

    QList<QQuickItem*> windowContentItems() const override
    {
        return open_ ? QList<QQuickItem*>{window_->contentItem()} : QList<QQuickItem*>{};
    }
    int sceneCount() const override { return scenes_; }

    void openWindow()
    {
        open_ = true;
        window_->show();
        Q_EMIT changed();
    }

    void closeWindow()
    {
        open_ = false;
        window_->hide();
        Q_EMIT changed();
    }

    void setSceneCount(int scenes)
    {
        scenes_ = scenes;
        Q_EMIT changed();
    }

    QQuickWindow* window() const { return window_.get(); }
    QQuickItem* content() const { return window_->contentItem(); }

private:
    std::unique_ptr<QQuickWindow> window_;
    bool open_ = false;
    int scenes_ = 0;
};

} // namespace orvane::test
