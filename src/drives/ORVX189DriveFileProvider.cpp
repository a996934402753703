#include "drives/ORVX189DriveFileProvider.h"

namespace orvane {

namespace {

// A name the service gives that cannot be one component of a path: listed, it would stand
// for another folder (an empty name for the root itself).
bool isComponentName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/'));
}

} // namespace

ORVX189DriveFileProvider::ORVX189DriveFileProvider(ORVX189Endpoints endpoints)
    : endpoints_(std::move(endpoints))
{}

std::shared_ptr<ORVX189DriveApi> ORVX189DriveFileProvider::api()
{
    if (!api_)
        api_ = std::make_shared<ORVX189DriveApi>(endpoints_);
    return api_;
}

QCoro::Task<DriveListing> ORVX189DriveFileProvider::listFolder(QString path)
{
    const auto self = shared_from_this();
    const std::shared_ptr<ORVX189DriveApi> client = api();
    if (!isLogin) {
        auto signingIn = client->signIn(QString(), QString());
        const ORVX189SignIn signedIn = co_await std::move(signingIn);
        // A failed sign-in is tried again at the next listing.
        isLogin = signedIn.succeeded();
    }

    const auto known = ids.constFind(path);
    // A path no listing of this provider produced (one stored before a restart) has no
    // folder here: it shows only its way back.
    if (known == ids.constEnd())
        co_return DriveListing{.files = withParentEntry(path, {})};

    auto listing = client->listFolder(known.value());
    const ORVX189Listing folder = co_await std::move(listing);
    if (!folder.answer)
        co_return DriveListing{.failure = folder.failure.value_or(DriveFailure{})};

    co_return DriveListing{.files = withParentEntry(path, entries(path, folder.answer->fileListAO, ids)),
                           .extent = folder.cutShort ? DriveListExtent::cutShort : DriveListExtent::whole};
}

QList<ORVXFile> ORVX189DriveFileProvider::entries(const QString& folder, const ORVX189FileChildren& children,
                                                  QHash<QString, qint64>& folderIds)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QList<ORVXFile> listed;
    listed.reserve(children.folderList.size() + children.fileList.size());
    const auto add = [&](const ORVX189FileItem& item, ORVXFileType type) {
        if (!isComponentName(item.name))
            return false;
        listed.append(ORVXFile{
            .id = QString(),
            .name = item.name,
            .path = prefix + item.name,
            .size = item.size.value_or(-1),
            .type = type,
            .extra = item,
        });
        return true;
    };
    for (const ORVX189FileItem& item : children.folderList) {
        // Of two folders with one name, the later one is what the path opens.
        if (add(item, ORVXFileType::Directory))
            folderIds.insert(prefix + item.name, item.id);
    }
    for (const ORVX189FileItem& item : children.fileList)
        add(item, ORVXFileType::File);
    return listed;
}

QCoro::Task<std::optional<QString>> ORVX189DriveFileProvider::link(ORVXFile file)
{
    const auto self = shared_from_this();
    const auto* item = std::any_cast<ORVX189FileItem>(&file.extra);
    if (!item)
        co_return std::nullopt;
    auto linking = api()->link(item->id);
    const std::optional<QString> address = co_await std::move(linking);
    co_return address;
}

} // namespace orvane
