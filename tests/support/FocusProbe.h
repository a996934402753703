#pragma once

#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

namespace orvane::test {

// Whether the named item, or something inside it, comes to hold the window's focus; on
// failure the test's output names where the focus is instead.
inline bool focusedIn(const QQuickWindow& window, const char* name)
{
    const bool found = waitUntil([&] {
        for (QQuickItem* at = window.activeFocusItem(); at; at = at->parentItem())
            if (at->objectName() == QLatin1String(name))
                return true;
        return false;
    });
    if (!found) {
        QStringList chain;
        for (QQuickItem* at = window.activeFocusItem(); at; at = at->parentItem())
            chain.append(QString::fromLatin1(at->metaObject()->className()) + ':' + at->objectName());
        ADD_FAILURE() << "focus is in " << chain.join(" < ").toStdString();
    }
    return found;
}

} // namespace orvane::test
