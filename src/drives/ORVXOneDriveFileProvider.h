#pragma once

#include "drives/ORVXFileProvider.h"
#include "drives/ORVXOneDriveApi.h"
#include "drives/OneDrive.h"

#include <memory>

namespace orvane {

// The provider of one OneDrive drive. Its client is made at the first listing and serves
// every later one, so all listings share the drive's token record. A play link is the
// download address that came with the listing; no request is sent for it.
class ORVXOneDriveFileProvider : public ORVXFileProvider,
                                 public std::enable_shared_from_this<ORVXOneDriveFileProvider>
{
public:
    explicit ORVXOneDriveFileProvider(std::shared_ptr<OneDrive> drive,
                                      OneDriveEndpoints endpoints = OneDriveEndpoints::standard());

    std::shared_ptr<OneDrive> drive;
    // Absent until the first listing; may be replaced.
    std::shared_ptr<ORVXOneDriveApi> api;

    QCoro::Task<DriveListing> listFolder(QString path) override;
    QCoro::Task<std::optional<QString>> link(ORVXFile file) override;

    // The entries of a listed folder, in the reply's order.
    static QList<ORVXFile> entries(const QString& folder, const QList<OneDriveFileItem>& items);
    // link() without waiting.
    static std::optional<QString> playLink(const ORVXFile& file);

private:
    OneDriveEndpoints endpoints_;
};

} // namespace orvane
