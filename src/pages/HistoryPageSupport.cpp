/*
 * Stateless calls for QML: loading and playback are passed to shared objects, while the row lookup
 * scans the list it is given.
 */
#include "pages/HistoryPageSupport.h"

#include "player/MobileVideoPlayerHelper.h"
#include "shell/MediaListModel.h"
#include "shell/ViewStore.h"

namespace orvane {

void HistoryPageSupport::reload()
{
    ViewStore::shared().fetchHistoryPageData();
}

void HistoryPageSupport::play(const MediaItem& item)
{
    MobileVideoPlayerHelper::shared().openVideo(item.record());
}

int HistoryPageSupport::rowOf(MediaListModel* list, const QString& id)
{
    if (!list || id.isEmpty())
        return -1;
    const QList<ORVXMediaModel>& items = list->items();
    // The ids are optional, and one without a value equals no string, so such rows are passed
    // over.
    for (qsizetype row = 0; row < items.size(); ++row) {
        if (items[row].id == id)
            return int(row);
    }
    return -1;
}

} // namespace orvane
