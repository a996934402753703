/*
 * Serves the folder listings and play links of one WebDAV drive by handing each request to a
 * client. listFolder() and link() both wait on api(), which loads the drive's secrets and builds
 * the client, before they pass the request on. playHeaders() cannot wait, so it works with
 * whatever client an earlier call has left.
 */
#include "drives/ORVXWebDavFileProvider.h"

#include "drives/ORVXWebDavFileApi.h"

namespace orvane {

ORVXWebDavFileProvider::ORVXWebDavFileProvider(std::shared_ptr<WebDAV> drive, DriveHttpLimits limits)
    : drive(std::move(drive))
    , limits_(limits)
{}

ORVXWebDavFileProvider::~ORVXWebDavFileProvider() = default;

QCoro::Task<std::shared_ptr<ORVXWebDavFileApi>> ORVXWebDavFileProvider::api()
{
    // Kept in the coroutine frame so the provider outlives the wait below, even if its owner lets
    // go of it meanwhile.
    const auto self = shared_from_this();
    if (!api_ && drive) {
        const std::shared_ptr<WebDAV> record = drive;
        co_await record->secretsLoaded();
        // Looked at again because another call may have made the client during the wait; otherwise
        // two overlapping first calls would each make one.
        if (!api_)
            api_ = std::make_shared<ORVXWebDavFileApi>(record->serverUrl, record->username, record->password,
                                                       limits_);
    }
    co_return std::shared_ptr<ORVXWebDavFileApi>(api_);
}

QCoro::Task<DriveListing> ORVXWebDavFileProvider::listFolder(QString path)
{
    const auto self = shared_from_this();
    auto making = api();
    const std::shared_ptr<ORVXWebDavFileApi> client = co_await std::move(making);
    if (!client)
        co_return DriveListing::failed(path, {DriveFailure::Kind::noAnswer});
    auto listing = client->listFolder(path);
    DriveListing folder = co_await std::move(listing);
    if (folder.failure)
        co_return DriveListing::failed(path, *folder.failure);
    folder.files = withParentEntry(path, std::move(folder.files));
    co_return folder;
}

QCoro::Task<std::optional<QString>> ORVXWebDavFileProvider::link(ORVXFile file)
{
    const auto self = shared_from_this();
    auto making = api();
    const std::shared_ptr<ORVXWebDavFileApi> client = co_await std::move(making);
    if (!client)
        co_return std::nullopt;
    auto linking = client->link(std::move(file));
    co_return co_await std::move(linking);
}

QMap<QByteArray, QByteArray> ORVXWebDavFileProvider::playHeaders(const ORVXFile& /*file*/,
                                                                 const QString& link) const
{
    // Empty until a listing or link call has made the client.
    return api_ ? api_->playHeaders(link) : QMap<QByteArray, QByteArray>();
}

} // namespace orvane
