#pragma once

#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QStringList>

#include <string>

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

namespace detail {

inline void shownRings(QQuickItem* item, QList<QQuickItem*>& rings)
{
    if (!item->isVisible())
        return;
    if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("FocusRing")) &&
        item->property("shown").toBool())
        rings.append(item);
    for (QQuickItem* child : item->childItems())
        shownRings(child, rings);
}

} // namespace detail

// The focus rings shown in the window that an item clipping its children cuts, each as
// "ring < clipping item", once the focused item has done growing and its views have settled
// (its rings have kept their place for a while); empty when every ring is seen whole.
// A loaded machine can hold a glide or a layout still for longer than that while, so a cut
// ring is waited on until the wait's limit: a view left out of place keeps it cut.
inline std::string cutFocusRings(QQuickWindow& window)
{
    const auto shownRings = [&] {
        QList<QQuickItem*> rings;
        detail::shownRings(window.contentItem(), rings);
        return rings;
    };
    const auto ringRects = [&] {
        QList<QRectF> rects;
        for (QQuickItem* ring : shownRings())
            rects.append(ring->mapRectToScene(ring->boundingRect()));
        return rects;
    };
    const auto cutNow = [&] {
        const QList<QQuickItem*> rings = shownRings();
        QStringList cut;
        for (QQuickItem* ring : rings) {
            const QRectF drawn = ring->mapRectToScene(ring->boundingRect());
            for (QQuickItem* at = ring->parentItem(); at; at = at->parentItem()) {
                if (!at->clip())
                    continue;
                const QRectF shown = at->mapRectToScene(at->boundingRect()).adjusted(-0.5, -0.5, 0.5, 0.5);
                if (!shown.contains(drawn))
                    cut.append(ring->parentItem()->objectName() + " < " + at->objectName() +
                               QStringLiteral(" %1,%2 %3x%4 in %5,%6 %7x%8")
                                   .arg(drawn.x())
                                   .arg(drawn.y())
                                   .arg(drawn.width())
                                   .arg(drawn.height())
                                   .arg(shown.x())
                                   .arg(shown.y())
                                   .arg(shown.width())
                                   .arg(shown.height()));
            }
        }
        if (rings.isEmpty())
            cut.append(QStringLiteral("no focus ring shown"));
        return cut.join(QStringLiteral(", ")).toStdString();
    };
    QList<QRectF> last = ringRects();
    QElapsedTimer still;
    still.start();
    waitUntil([&] {
        const QList<QRectF> now = ringRects();
        if (now != last) {
            last = now;
            still.restart();
        }
        return !now.isEmpty() && still.elapsed() > 400 && cutNow().empty();
    });
    return cutNow();
}

// Why the item is not seen whole: empty when it and everything around it are shown, and it
// lies within the window and within every item that clips it.
inline std::string notInView(QQuickWindow& window, QQuickItem* item)
{
    if (!item)
        return "no item";
    const QRectF drawn = item->mapRectToScene(item->boundingRect());
    const QString where =
        item->objectName() +
        QStringLiteral(" %1,%2 %3x%4").arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height());
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        if (!at->isVisible() || at->opacity() <= 0.0)
            return (where + QStringLiteral(" hidden by ") + at->objectName()).toStdString();
        if (at == item || !at->clip())
            continue;
        const QRectF shown = at->mapRectToScene(at->boundingRect()).adjusted(-0.5, -0.5, 0.5, 0.5);
        if (!shown.contains(drawn))
            return (where + QStringLiteral(" cut by ") + at->objectName()).toStdString();
    }
    if (!QRectF(0, 0, window.width(), window.height()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn))
        return (where + QStringLiteral(" outside the window")).toStdString();
    return {};
}

// Why the remote's place is not seen from across the room: empty when the focused item shows
// the accent ring of at least 4 px, stands grown by at least 5 % (cards and buttons; a list's
// row may keep its size) and lies in view. Waits for the view to settle; a place that never
// comes into view gives the last reason.
inline std::string focusNotSeen(QQuickWindow& window, bool grows = true)
{
    const auto reason = [&]() -> std::string {
        QQuickItem* focused = window.activeFocusItem();
        if (!focused || focused == window.contentItem())
            return "no item holds the remote";
        QList<QQuickItem*> rings;
        for (QQuickItem* at = focused; at && rings.isEmpty(); at = at->parentItem())
            detail::shownRings(at, rings);
        if (rings.isEmpty())
            return "no focus ring shown around " + focused->objectName().toStdString();
        QQuickItem* ring = rings.first();
        const QVariant border = ring->property("border");
        QObject* const pen = border.value<QObject*>();
        if (!pen || pen->property("width").toReal() < 4 ||
            pen->property("color").value<QColor>() != QColor(QStringLiteral("#34C759")))
            return "the ring around " + focused->objectName().toStdString() + " is not the accent ring";
        qreal scale = 1;
        for (QQuickItem* at = ring; at; at = at->parentItem())
            scale *= at->scale();
        if (grows && scale < 1.05)
            return focused->objectName().toStdString() + " does not grow";
        return notInView(window, ring);
    };
    waitUntil([&] { return reason().empty(); });
    return reason();
}

} // namespace orvane::test
