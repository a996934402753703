#pragma once

#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace orvane::test {

// Makes `body` inside a 1920×1080 focus scope that takes Back as the app's window does
// (Escape sends the remote's exit command), with Orvane.Shell imported, in `window`, which it
// does not show. `imports` are further import lines. Nothing when the QML does not build (the
// failure is recorded).
inline std::unique_ptr<QQuickItem> makeOnBackStage(QQmlEngine& engine, QQuickWindow& window,
                                                   const QByteArray& imports, const QByteArray& body)
{
    window.resize(1920, 1080);
    window.setColor(QColor(0x10, 0x14, 0x1c));
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Orvane.Shell\n" + imports +
                          "FocusScope { width: 1920; height: 1080; focus: true\n"
                          "  Keys.onEscapePressed: RemoteCommands.exitCommand()\n" +
                          body + "\n}\n",
                      QUrl(QStringLiteral("stage.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    if (!root) {
        ADD_FAILURE() << component.errorString().toStdString();
        return root;
    }
    root->setParentItem(window.contentItem());
    return root;
}

// The same, then shows the window and waits until it is active.
inline std::unique_ptr<QQuickItem> showOnBackStage(QQmlEngine& engine, QQuickWindow& window,
                                                   const QByteArray& imports, const QByteArray& body)
{
    std::unique_ptr<QQuickItem> root = makeOnBackStage(engine, window, imports, body);
    if (!root)
        return root;
    window.show();
    window.requestActivate();
    EXPECT_TRUE(waitUntil([&] { return window.isActive(); }));
    return root;
}

} // namespace orvane::test
