/*
 * Hosts a piece of QML in a window of its own and gives tests the means to find items, press keys,
 * type text, wait for focus and save screenshots. The constructor builds and activates everything,
 * and the other methods work on the resulting window and root item. If the QML fails to load,
 * root() is null and callers have to check it first.
 */
#pragma once

#include "support/QuickItems.h"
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

// A 1920×1080 stage holding one piece of QML that imports Orvane.Danmaku beside the
// components and the shell's texts, made with initial properties.
class DanmakuStage
{
public:
    explicit DanmakuStage(const QByteArray& qml, const QVariantMap& properties = {})
    {
        window_.resize(1920, 1080);
        window_.setColor(QColor(0x20, 0x30, 0x48));
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine_);
        component.setData(
            "import QtQuick\nimport Orvane.Components\nimport Orvane.Shell\nimport Orvane.Danmaku\n" + qml,
            QUrl(QStringLiteral("stage.qml")));
        root_.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        if (!root_) {
            // Records the failure without ending the test, as a constructor cannot use a fatal
            // assertion.
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        root_->setParentItem(window_.contentItem());
        window_.show();
        window_.requestActivate();
        // Activation is asynchronous, and focus checks depend on it.
        EXPECT_TRUE(waitUntil([&] { return window_.isActive(); }));
    }

    QQuickItem* root() const { return root_.get(); }
    QQuickWindow& window() { return window_; }
    QQuickItem* item(const QString& name) const { return findItem(root_.get(), name); }
    QList<QQuickItem*> items(const QString& name) const { return findItems(root_.get(), name); }

    // Waits until the named item holds the focus.
    bool focused(const QString& name) const
    {
        return waitUntil([&] {
            QQuickItem* found = item(name);
            return found && found->hasActiveFocus();
        });
    }

    void press(Qt::Key key) { QTest::keyClick(&window_, key); }
    // Types the text one character at a time, as a keyboard would.
    void type(const QString& text)
    {
        // Only a blank gets a real key code; other characters travel as the event's text.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, &window_,
                                c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
    }
    void grab(const QString& name) { grabScreen(window_, QStringLiteral("danmaku-") + name); }

private:
    // Destroyed in reverse order: the item before its engine, the window last.
    QQuickWindow window_;
    QQmlEngine engine_;
    std::unique_ptr<QQuickItem> root_;
};

} // namespace orvane::test
