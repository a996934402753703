/*
 * Turns the items of a OneDrive folder into file entries and answers play links from those same
 * entries. Each entry carries its whole item in `extra`, and link() later takes the download
 * address back out of it, so an entry built without that item has no play link.
 */
#include "drives/ORVXOneDriveFileProvider.h"

namespace orvane {

ORVXOneDriveFileProvider::ORVXOneDriveFileProvider(std::shared_ptr<OneDrive> drive,
                                                   OneDriveEndpoints endpoints)
    : drive(std::move(drive))
    , endpoints_(std::move(endpoints))
{}

QList<ORVXFile> ORVXOneDriveFileProvider::entries(const QString& folder, const QList<OneDriveFileItem>& items)
{
    // "/Films" becomes "/Films/" while the root "/" stays as it is, so a child of the root gets
    // "/a.mkv" and not "//a.mkv".
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QList<ORVXFile> files;
    files.reserve(items.size());
    for (const OneDriveFileItem& item : items) {
        files.append(ORVXFile{
            .id = QString(),
            .name = item.name,
            .path = prefix + item.name,
            .size = item.size,
            .type = item.folder ? ORVXFileType::Directory : ORVXFileType::File,
            .extra = item,
        });
    }
    return files;
}

QCoro::Task<DriveListing> ORVXOneDriveFileProvider::listFolder(QString path)
{
    const auto self = shared_from_this();
    if (!api) {
        if (!drive)
            co_return DriveListing::failed(path, {DriveFailure::Kind::credentials});
        api = std::make_shared<ORVXOneDriveApi>(drive, endpoints_);
    }
    // `api` may be replaced while the listing is awaited; this copy keeps the client that was
    // asked.
    const std::shared_ptr<ORVXOneDriveApi> client = api;
    auto listing = client->listFolder(path);
    const OneDriveListing folder = co_await std::move(listing);
    if (folder.failure)
        co_return DriveListing::failed(path, *folder.failure);
    co_return DriveListing{.files = withParentEntry(path, entries(path, folder.items)),
                           .extent = folder.extent};
}

QCoro::Task<std::optional<QString>> ORVXOneDriveFileProvider::link(ORVXFile file)
{
    co_return playLink(file);
}

std::optional<QString> ORVXOneDriveFileProvider::playLink(const ORVXFile& file)
{
    // The pointer form of any_cast gives null for an empty or different `extra`, where the value
    // form would throw.
    if (const auto* item = std::any_cast<OneDriveFileItem>(&file.extra))
        return item->downloadUrl;
    return std::nullopt;
}

} // namespace orvane
