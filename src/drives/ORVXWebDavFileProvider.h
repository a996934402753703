#pragma once

#include "drives/DriveHttp.h"
#include "drives/ORVXFileProvider.h"
#include "drives/WebDAV.h"

#include <memory>

namespace orvane {

class ORVXWebDavFileApi;

// The provider of one WebDAV drive. Its client is made on first use, once the drive's
// secrets have arrived, and kept for the provider's life: later changes to the record do
// not rebuild it.
class ORVXWebDavFileProvider : public ORVXFileProvider,
                               public std::enable_shared_from_this<ORVXWebDavFileProvider>
{
public:
    explicit ORVXWebDavFileProvider(std::shared_ptr<WebDAV> drive, DriveHttpLimits limits = {});
    ~ORVXWebDavFileProvider() override;

    std::shared_ptr<WebDAV> drive;

    QCoro::Task<DriveListing> listFolder(QString path) override;
    QCoro::Task<std::optional<QString>> link(ORVXFile file) override;
    QMap<QByteArray, QByteArray> playHeaders(const ORVXFile& file, const QString& link) const override;

    QCoro::Task<std::shared_ptr<ORVXWebDavFileApi>> api();

private:
    DriveHttpLimits limits_;
    std::shared_ptr<ORVXWebDavFileApi> api_;
};

} // namespace orvane
