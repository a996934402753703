/*
 * Gathers the folders the app's stores write to and cleans each one with the same cut-off time.
 */
#include "InterruptedWrites.h"

#include "core/storage/AppPaths.h"
#include "core/storage/CloudKeyValueStore.h"
#include "core/storage/LocalCloudRecordStore.h"
#include "core/storage/ORVXICloudKVStorage.h"
#include "model/CacheStorage.h"
#include "settings/AnimationLoader.h"

#include <QStringList>

namespace orvane {

void removeInterruptedWrites(const QDateTime& processStart)
{
    const QStringList folders = {
        paths::configDir(),
        paths::dataDir(),
        paths::sharedDir(),
        LocalCloudRecordStore::defaultFolder(),
        ORVXICloudKVStorage::filesFolder(CloudKeyValueStore::defaultContainerPath()),
        CacheStorage::defaultFolder(),
        AnimationLoader::defaultCacheFolder(),
    };
    // The paths:: qualifier picks the helper that takes a folder; the function around it has the
    // same name but takes only the time.
    for (const QString& folder : folders)
        paths::removeInterruptedWrites(folder, processStart);
}

} // namespace orvane
