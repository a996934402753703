/*
 * Gives a failed listing at most its parent entry, and narrows a listing to its files, dropping
 * failure and extent.
 */
#include "drives/ORVXFileProvider.h"

namespace orvane {

DriveListing DriveListing::failed(const QString& path, DriveFailure failure)
{
    return DriveListing{.files = withParentEntry(path, {}), .failure = failure};
}

QCoro::Task<QList<ORVXFile>> ORVXFileProvider::listFiles(QString path)
{
    auto listing = listFolder(path);
    DriveListing folder = co_await std::move(listing);
    co_return std::move(folder.files);
}

} // namespace orvane
