#include "PlayerWiring.h"

#include "shell/MediaItem.h"

#include <QMetaType>

namespace orvane {

void wirePlayer()
{
    // Cards hold MediaItem values; the launchers, below the shell, take the record itself.
    if (!QMetaType::hasRegisteredConverterFunction<MediaItem, ORVXMediaModel>())
        QMetaType::registerConverter<MediaItem, ORVXMediaModel>(
            [](const MediaItem& item) { return item.record(); });
}

} // namespace orvane
