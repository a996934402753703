/*
 * Presents a list of found anime to QML, one row each. setAnimes() swaps the whole list through
 * the base class, and data() then answers each role from the record at that row. Fields without a
 * role of their own, such as the type code and the episodes, are reached through the map that
 * AnimeRole returns.
 */
#include "danmaku/DanDanAnimeListModel.h"

#include "danmaku/DanDanVariant.h"

namespace orvane {

namespace {

// An empty but present text stays an empty string; only an absent one gives an invalid variant.
QVariant optionalText(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

} // namespace

void DanDanAnimeListModel::setAnimes(QList<DanDanAnime> animes)
{
    replace(animes_, std::move(animes));
}

QVariant DanDanAnimeListModel::data(const QModelIndex& index, int role) const
{
    if (!isRow(index))
        return {};
    const DanDanAnime& anime = animes_.at(index.row());
    switch (role) {
    case AnimeIdRole:
        return anime.animeId;
    case Qt::DisplayRole:
    case AnimeTitleRole:
        return optionalText(anime.animeTitle);
    case TypeDescriptionRole:
        return optionalText(anime.typeDescription);
    case EpisodeCountRole:
        // Keeps a missing list (-1) apart from an empty one (0).
        return anime.episodes ? int(anime.episodes->size()) : -1;
    case AnimeRole:
        return toVariantMap(anime);
    default:
        return {};
    }
}

QHash<int, QByteArray> DanDanAnimeListModel::roleNames() const
{
    // QML finds a role only by a name given here, so a new role needs an entry as well as a case
    // in data().
    return {{AnimeIdRole, "animeId"},
            {AnimeTitleRole, "animeTitle"},
            {TypeDescriptionRole, "typeDescription"},
            {EpisodeCountRole, "episodeCount"},
            {AnimeRole, "anime"}};
}

} // namespace orvane

#include "moc_DanDanAnimeListModel.cpp"
