#include "PlayerWiring.h"

#include "engine/MPVLibrary.h"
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
    // The player's library (libmpv and its codec stack, some 30 MiB resident) opens on the
    // pool once a play is near: a detail page shown, a play asked for. Not at start-up: a
    // viewer resting on the home page does not hold it, and the detail page gives it the
    // moment it needs before the play button is pressed.
    MobileVideoPlayerHelper::shared().setPlaybackWarmUp(&preloadLibmpv);
    // Continue watching, history and the pages' progress come from the server: they are read
    // again once it has taken a play's stop report.
    static QMetaObject::Connection refresh;
    if (!refresh)
        refresh =
            QObject::connect(&MobileVideoPlayerHelper::shared(), &MobileVideoPlayerHelper::playbackReported,
                             &MobileVideoPlayerHelper::shared(), [] { refreshAllPageData(); });
}

} // namespace orvane
