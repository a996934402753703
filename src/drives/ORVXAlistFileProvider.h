#pragma once

#include "drives/DriveHttp.h"
#include "drives/ORVXAlistDrive.h"
#include "drives/ORVXFileProvider.h"

#include <memory>

namespace orvane {

class ORVXAlistDriveApi;

// The provider of one Alist drive. Play links are "/d" plus the file's path on the server's
// scheme, host and port, with the entry's download signature as the "sign" query item.
class ORVXAlistFileProvider : public ORVXFileProvider,
                              public std::enable_shared_from_this<ORVXAlistFileProvider>
{
public:
    explicit ORVXAlistFileProvider(std::shared_ptr<ORVXAlistDrive> drive, DriveHttpLimits limits = {});
    ~ORVXAlistFileProvider() override;

    std::shared_ptr<ORVXAlistDrive> drive;
    std::shared_ptr<ORVXAlistDriveApi> api;

    QCoro::Task<DriveListing> listFolder(QString path) override;
    QCoro::Task<std::optional<QString>> link(ORVXFile file) override;

    // link() without waiting: the play address of an entry of this drive.
    std::optional<QString> playLink(const ORVXFile& file) const;
};

} // namespace orvane
