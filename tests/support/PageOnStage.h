#pragma once

#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QVariantMap>

#include <memory>

namespace orvane::test {

// Shows the page at `url`, made with `properties`, on the 1920×1080 stage of `window`: the
// window shown and active, the page given the focus. Null, with the reason as a test
// failure, when the page does not load or the window never becomes active.
inline std::unique_ptr<QQuickItem> showPage(QQuickWindow& window, QQmlEngine& engine, const QUrl& url,
                                            const QVariantMap& properties)
{
    window.resize(1920, 1080);
    window.setColor(QColor(0x10, 0x14, 0x1c));
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, url);
    // Qt 6.4 crashes when a component with errors is made with initial properties.
    if (component.isError()) {
        ADD_FAILURE() << component.errorString().toStdString();
        return nullptr;
    }
    std::unique_ptr<QQuickItem> page(
        qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
    if (!page) {
        ADD_FAILURE() << component.errorString().toStdString();
        return nullptr;
    }
    page->setParentItem(window.contentItem());
    window.show();
    window.requestActivate();
    if (!waitUntil([&] { return window.isActive(); })) {
        ADD_FAILURE() << "the window never became active";
        return nullptr;
    }
    page->forceActiveFocus();
    return page;
}

} // namespace orvane::test
