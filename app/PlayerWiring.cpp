#include "PlayerWiring.h"

#include "player/MobileVideoPlayerHelper.h"
#include "shell/MediaItem.h"
#include "shell/ViewStore.h"

#include <QMetaType>

namespace orvane {

void wirePlayer()
{
    // Cards hold MediaItem values; the launchers, below the shell, take the record itself.
    if (!QMetaType::hasRegisteredConverterFunction<MediaItem, ORVXMediaModel>())
        QMetaType::registerConverter<MediaItem, ORVXMediaModel>(
            [](const MediaItem& item) { return item.record(); });
    // Continue watching, history and the pages' progress come from the server: they are read
    // again once it has taken a play's stop report.
    static QMetaObject::Connection refresh;
    if (!refresh)
        refresh =
            QObject::connect(&MobileVideoPlayerHelper::shared(), &MobileVideoPlayerHelper::playbackReported,
                             &MobileVideoPlayerHelper::shared(), [] { refreshAllPageData(); });
}

} // namespace orvane
