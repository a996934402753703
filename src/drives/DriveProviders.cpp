#include "drives/DriveProviders.h"

#include "drives/Drive.h"
#include "drives/ORVXFileProvider.h"

namespace orvane {

std::shared_ptr<ORVXFileProvider> makeFileProvider(const std::shared_ptr<Drive>& drive)
{
    if (!drive)
        return nullptr;
    // Tested in this order, by record class; a plain Drive (an unknown kind read back) has none.
    return nullptr;
}

} // namespace orvane
