/*
 * Builds a season route value under a fresh id and wraps its episodes for QML.
 */
#include "shell/SeasonPageArgs.h"

namespace orvane {

SeasonPageArgs::SeasonPageArgs(ORVXMediaModel media, QList<ORVXMediaModel> episodes)
    : id_(QUuid::createUuid())
    , media_(std::move(media))
    , episodes_(std::move(episodes))
{}

// Each read of the QML property builds the whole list again, in episode order.
QVariantList SeasonPageArgs::episodeItems() const
{
    QVariantList items;
    items.reserve(episodes_.size());
    for (const ORVXMediaModel& episode : episodes_)
        items.append(QVariant::fromValue(MediaItem(episode)));
    return items;
}

size_t qHash(const SeasonPageArgs& args, size_t seed) noexcept
{
    // Default-constructed values share the null id, so they are equal and hash alike.
    return qHash(args.id(), seed);
}

} // namespace orvane

#include "moc_SeasonPageArgs.cpp"
