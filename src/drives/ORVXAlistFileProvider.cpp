/*
 * Presents an Alist drive as a file provider. Listings go through the API client, which shares the
 * same drive record, and get a parent entry added; play links are built locally from the server
 * address, the path and the signature that the listing left in each entry.
 */
#include "drives/ORVXAlistFileProvider.h"

#include "drives/ORVXAlistDriveApi.h"

namespace orvane {

// Inside the initialisers "drive" is the parameter. The member is declared before api, so it takes
// its copy before the parameter is moved from.
ORVXAlistFileProvider::ORVXAlistFileProvider(std::shared_ptr<ORVXAlistDrive> drive, DriveHttpLimits limits)
    : drive(drive)
    , api(std::make_shared<ORVXAlistDriveApi>(std::move(drive), limits))
{}

ORVXAlistFileProvider::~ORVXAlistFileProvider() = default;

QCoro::Task<DriveListing> ORVXAlistFileProvider::listFolder(QString path)
{
    const auto self = shared_from_this();
    if (!api)
        co_return DriveListing::failed(path, {DriveFailure::Kind::credentials});
    const std::shared_ptr<ORVXAlistDriveApi> client = api;
    auto listing = client->listFolder(path);
    DriveListing folder = co_await std::move(listing);
    if (folder.failure)
        co_return DriveListing::failed(path, *folder.failure);
    folder.files = withParentEntry(path, std::move(folder.files));
    co_return folder;
}

QCoro::Task<std::optional<QString>> ORVXAlistFileProvider::link(ORVXFile file)
{
    co_return playLink(file);
}

std::optional<QString> ORVXAlistFileProvider::playLink(const ORVXFile& file) const
{
    if (!drive)
        return std::nullopt;
    std::optional<QUrl> url =
        ORVXAlistDriveApi::endpoint(drive->auth.server, QStringLiteral("/d") + file.path);
    if (!url)
        return std::nullopt;
    // The cast gives null when extra holds no QString, and the link then carries no signature.
    // Encoding keeps reserved characters inside the value: "ab=:0" becomes "sign=ab%3D%3A0".
    if (const QString* sign = std::any_cast<QString>(&file.extra))
        url->setQuery(QByteArray("sign=") + QUrl::toPercentEncoding(*sign), QUrl::TolerantMode);
    if (!url->isValid())
        return std::nullopt;
    return url->toString(QUrl::FullyEncoded);
}

} // namespace orvane
