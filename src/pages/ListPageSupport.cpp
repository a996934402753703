/*
 * Stateless calls for QML list pages: reloads and playback are passed to shared objects, and the
 * row lookup reads only the list given.
 */
#include "pages/ListPageSupport.h"

#include "player/MobileVideoPlayerHelper.h"
#include "shell/MediaListModel.h"
#include "shell/ViewStore.h"

namespace orvane {

void ListPageSupport::reloadStars()
{
    ViewStore::shared().fetchStarPageData();
}

void ListPageSupport::reloadHistory()
{
    ViewStore::shared().fetchHistoryPageData();
}

void ListPageSupport::play(const MediaItem& item)
{
    MobileVideoPlayerHelper::shared().openVideo(item.record());
}

int ListPageSupport::rowOf(MediaListModel* list, const QString& id)
{
    // An empty id is turned away first, since it would otherwise match a record whose id is an
    // empty string.
    if (!list || id.isEmpty())
        return -1;
    const QList<ORVXMediaModel>& items = list->items();
    for (qsizetype row = 0; row < items.size(); ++row) {
        if (items[row].id == id)
            return int(row);
    }
    return -1;
}

} // namespace orvane

#include "moc_ListPageSupport.cpp"
