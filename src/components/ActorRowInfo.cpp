/*
 * Turns a media item's people into card values for QML, and a chosen card's whole record into a
 * route value tagged with that card's transition id; no state is kept between calls.
 */
#include "components/ActorRowInfo.h"

#include "components/ActorItem.h"
#include "shell/AlbumPageArgs.h"
#include "shell/RouteArg.h"

namespace orvane {

QVariantList ActorRowInfo::actorsOf(const MediaItem& item)
{
    QVariantList actors;
    if (!item.record().actors)
        return actors;
    actors.reserve(item.record().actors->size());
    for (const ORVXActorModel& actor : *item.record().actors)
        actors.append(QVariant::fromValue(ActorItem(actor)));
    return actors;
}

QString ActorRowInfo::sourceId(const ActorItem& actor)
{
    // Id 42 gives actor-42, but people without an id all share the bare prefix, so it cannot tell
    // them apart.
    return QStringLiteral("actor-") + actor.id();
}

QVariant ActorRowInfo::albumRoute(const ActorItem& actor, const QString& ns)
{
    const AlbumPageArgs args(std::nullopt, actor.record());
    return QVariant::fromValue(RouteArg(QVariant::fromValue(args), sourceId(actor), ns));
}

} // namespace orvane

#include "moc_ActorRowInfo.cpp"

// Header-only ActorItem, whose header this file includes.
#include "moc_ActorItem.cpp"
