#pragma once

#include "shell/MediaItem.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane {

class ActorItem;

// What the actor row needs from C++: an item's people as card values, and the route value
// that opens a person's album page.
class ActorRowInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The item's `actors` in order as ActorItem values; an empty list when it has none.
    Q_INVOKABLE static QVariantList actorsOf(const orvane::MediaItem& item);
    // "actor-" and the person's id (the bare prefix without one): the card's transition id.
    Q_INVOKABLE static QString sourceId(const orvane::ActorItem& actor);
    // RouteArg(AlbumPageArgs(no library, the person), sourceId(actor), ns).
    Q_INVOKABLE static QVariant albumRoute(const orvane::ActorItem& actor, const QString& ns);
};

} // namespace orvane
