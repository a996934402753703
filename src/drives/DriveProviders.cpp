#include "drives/DriveProviders.h"

#include "drives/Drive.h"
#include "drives/ORVXAlistFileProvider.h"
#include "drives/ORVXFileProvider.h"
#include "drives/ORVXOneDriveFileProvider.h"
#include "drives/ORVXWebDavFileProvider.h"

namespace orvane {

std::shared_ptr<ORVXFileProvider> makeFileProvider(const std::shared_ptr<Drive>& drive)
{
    if (!drive)
        return nullptr;
    // Tested in this order, by record class; a plain Drive (an unknown kind read back) has none.
    if (auto onedrive = std::dynamic_pointer_cast<OneDrive>(drive))
        return std::make_shared<ORVXOneDriveFileProvider>(std::move(onedrive));
    if (auto webdav = std::dynamic_pointer_cast<WebDAV>(drive))
        return std::make_shared<ORVXWebDavFileProvider>(std::move(webdav));
    if (auto alist = std::dynamic_pointer_cast<ORVXAlistDrive>(drive))
        return std::make_shared<ORVXAlistFileProvider>(std::move(alist));
    return nullptr;
}

} // namespace orvane
