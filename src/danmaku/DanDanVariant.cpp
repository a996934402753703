/*
 * Converts anime and episode records to variant maps for QML and back. An anime's episodes are
 * nested maps built by the episode overloads, and both directions must use the same key names.
 * Absent values are left out on the way there and read as absent on the way back, so a record
 * survives the round trip.
 */
#include "danmaku/DanDanVariant.h"

namespace orvane {

namespace {

void putText(QVariantMap& map, const QString& key, const std::optional<QString>& text)
{
    if (text)
        map.insert(key, *text);
}

// A null value counts as absent, like a missing key, but an empty string is kept as a present
// text.
std::optional<QString> takeText(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace

QVariantMap toVariantMap(const DanDanEpisode& episode)
{
    QVariantMap map{{QStringLiteral("episodeId"), episode.episodeId}};
    putText(map, QStringLiteral("episodeTitle"), episode.episodeTitle);
    return map;
}

QVariantMap toVariantMap(const DanDanAnime& anime)
{
    QVariantMap map{{QStringLiteral("animeId"), anime.animeId}};
    putText(map, QStringLiteral("animeTitle"), anime.animeTitle);
    putText(map, QStringLiteral("type"), anime.type);
    putText(map, QStringLiteral("typeDescription"), anime.typeDescription);
    // An empty list still gets its key, so it stays distinct from no list at all.
    if (anime.episodes) {
        QVariantList episodes;
        episodes.reserve(anime.episodes->size());
        for (const DanDanEpisode& episode : *anime.episodes)
            episodes.append(toVariantMap(episode));
        map.insert(QStringLiteral("episodes"), episodes);
    }
    return map;
}

DanDanEpisode episodeFromVariantMap(const QVariantMap& map)
{
    // A missing id, or one that does not convert to a number, becomes 0.
    return {map.value(QStringLiteral("episodeId")).toLongLong(),
            takeText(map, QStringLiteral("episodeTitle"))};
}

DanDanAnime animeFromVariantMap(const QVariantMap& map)
{
    DanDanAnime anime;
    anime.animeId = map.value(QStringLiteral("animeId")).toLongLong();
    anime.animeTitle = takeText(map, QStringLiteral("animeTitle"));
    anime.type = takeText(map, QStringLiteral("type"));
    anime.typeDescription = takeText(map, QStringLiteral("typeDescription"));
    const QVariant episodes = map.value(QStringLiteral("episodes"));
    if (episodes.isValid() && !episodes.isNull()) {
        // Creates the list before the loop, so an empty "episodes" comes back as an empty list
        // rather than none.
        anime.episodes.emplace();
        for (const QVariant& episode : episodes.toList())
            anime.episodes->append(episodeFromVariantMap(episode.toMap()));
    }
    return anime;
}

} // namespace orvane
