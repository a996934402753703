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

    // The first item of that name in the visual tree (loaders' items are not QObject
    // children of the root).
    QQuickItem* item(const QString& name) const
    {
        QList<QQuickItem*> pending{root_.get()};
        while (root_ && !pending.isEmpty()) {
            QQuickItem* next = pending.takeFirst();
            if (next->objectName() == name)
                return next;
            pending.append(next->childItems());
        }
        return nullptr;
    }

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
