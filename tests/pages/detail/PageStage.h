#pragma once

#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace orvane::test {

// One page of Orvane.Pages on a dark 1920×1080 window, made as the router makes it: from its
// file with its route's initial properties. Pictures come through `network`.
class PageStage
{
public:
    PageStage(const QString& file, const QVariantMap& properties, QQmlNetworkAccessManagerFactory* network)
    {
        engine_.setNetworkAccessManagerFactory(network);
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        window_.resize(1920, 1080);
        window_.setColor(QColor(0x10, 0x14, 0x1c));
        QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/") + file));
        root_.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        if (!root_) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        root_->setParentItem(window_.contentItem());
        window_.show();
        window_.requestActivate();
        root_->forceActiveFocus();
        // The pages take the content item's width, which it has once the window's resize has
        // come through the event loop: a page that loads at once is otherwise laid out for none.
        waitUntil([&] { return window_.contentItem()->width() == window_.width(); });
    }

    QQuickItem* root() const { return root_.get(); }
    QQuickWindow* window() { return &window_; }

    template <class T = QObject>
    T* child(const char* name) const
    {
        return root_ ? root_->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }

    void key(Qt::Key key) { QTest::keyClick(&window_, key); }

    // The item holding the remote's focus now, or null.
    QQuickItem* focused() const { return window_.activeFocusItem(); }

    // True once the active focus is on the named item or inside it.
    bool focusWithin(const char* name) const
    {
        return waitUntil([&] {
            for (QQuickItem* item = window_.activeFocusItem(); item; item = item->parentItem()) {
                if (item->objectName() == QLatin1String(name))
                    return true;
            }
            return false;
        });
    }

    void grab(const QString& name) { grabScreen(window_, QStringLiteral("pages-detail-") + name); }

private:
    QQuickWindow window_;
    QQmlEngine engine_;
    std::unique_ptr<QQuickItem> root_;
};

} // namespace orvane::test
