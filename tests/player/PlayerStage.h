#pragma once

#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace orvane::test {

// Every item of that name in the visual tree below `root`, breadth first (loaders' and
// views' items are not QObject children of the root).
inline QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> found;
    QList<QQuickItem*> pending;
    if (root)
        pending.append(root);
    while (!pending.isEmpty()) {
        QQuickItem* next = pending.takeFirst();
        if (next->objectName() == name)
            found.append(next);
        pending.append(next->childItems());
    }
    return found;
}

inline QQuickItem* itemNamed(QQuickItem* root, const QString& name)
{
    const QList<QQuickItem*> found = itemsNamed(root, name);
    return found.isEmpty() ? nullptr : found.first();
}

// A 1920×1080 stage holding one piece of QML that imports Orvane.Player, made with initial
// properties (the required ones of the player's layers).
class PlayerStage
{
public:
    PlayerStage(const QByteArray& qml, const QVariantMap& properties)
    {
        window_.resize(1920, 1080);
        window_.setColor(QColor(0x18, 0x22, 0x30));
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine_);
        component.setData("import QtQuick\nimport Orvane.Player\n" + qml, QUrl(QStringLiteral("stage.qml")));
        root_.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        if (!root_) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        root_->setParentItem(window_.contentItem());
        window_.show();
        window_.requestActivate();
        EXPECT_TRUE(waitUntil([&] { return window_.isActive(); }));
    }

    QQuickItem* root() const { return root_.get(); }
    QQuickWindow& window() { return window_; }

    QQuickItem* item(const QString& name) const { return itemNamed(root_.get(), name); }

    bool focused(const QString& name) const
    {
        return waitUntil([&] {
            QQuickItem* found = item(name);
            return found && found->hasActiveFocus();
        });
    }

    void press(Qt::Key key) { QTest::keyClick(&window_, key); }

    void grab(const QString& name) { grabScreen(window_, QStringLiteral("player-") + name); }

private:
    QQuickWindow window_;
    QQmlEngine engine_;
    std::unique_ptr<QQuickItem> root_;
};

} // namespace orvane::test
