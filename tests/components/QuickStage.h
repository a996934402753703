#pragma once

#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace orvane::test {

// A property of an object that may be missing (then an invalid value).
inline QVariant read(QObject* object, const char* name)
{
    return object ? object->property(name) : QVariant();
}

// The named item anywhere below `under`, or null.
inline QQuickItem* find(QQuickItem* under, const char* name)
{
    return under ? under->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
}

// A 1920×1080 dark stage holding one piece of QML that imports Orvane.Components and
// Orvane.Shell.
class QuickStage
{
public:
    // `network` (kept by the caller) serves the stage's images, as the app's loader does.
    explicit QuickStage(const QByteArray& qml, QQmlNetworkAccessManagerFactory* network = nullptr)
    {
        if (network)
            engine_.setNetworkAccessManagerFactory(network);
        window_.resize(1920, 1080);
        window_.setColor(QColor(0x10, 0x14, 0x1c));
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine_);
        component.setData("import QtQuick\nimport Orvane.Components\nimport Orvane.Shell\n" + qml,
                          QUrl(QStringLiteral("stage.qml")));
        root_.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!root_) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        root_->setParentItem(window_.contentItem());
        window_.show();
        window_.requestActivate();
    }

    QQuickItem* root() const { return root_.get(); }
    QQuickWindow* window() { return &window_; }
    QQmlEngine& engine() { return engine_; }

    template <class T = QQuickItem>
    T* child(const char* name) const
    {
        return root_ ? root_->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }

    // Waits until the named item holds the remote's focus.
    bool focused(const char* name) const
    {
        QQuickItem* item = child(name);
        return item && waitUntil([&] { return item->hasActiveFocus(); });
    }

    void grab(const char* name)
    {
        grabScreen(window_, QStringLiteral("components-") + QString::fromLatin1(name));
    }

private:
    QQuickWindow window_;
    QQmlEngine engine_;
    std::unique_ptr<QQuickItem> root_;
};

} // namespace orvane::test
