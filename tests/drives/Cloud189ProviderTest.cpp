// The 189 cloud provider over a client that answers from memory and records its calls.

#include "Await.h"

#include "drives/ORVX189DriveFileProvider.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Replaces the three calls these tests drive, so the provider's own logic runs without a network.
// The recorded identifiers show which requests it chose to make.
class ScriptedCloudClient : public ORVX189DriveApi
{
public:
    // The empty addresses leave the base class no host to reach.
    ScriptedCloudClient()
        : ORVX189DriveApi([] {
            ORVX189Endpoints nowhere;
            nowhere.web = QUrl();
            nowhere.login = QUrl();
            return nowhere;
        }())
    {}

    QCoro::Task<ORVX189SignIn> signIn(QString, QString) override
    {
        ++signIns;
        // The counter is raised first, so call 1 reads outcome 0. Calls past the end of the list
        // count as already signed in, which lets most tests leave the list empty.
        co_return signInOutcomes.value(signIns - 1, ORVX189SignIn{.alreadySignedIn = true});
    }

    QCoro::Task<ORVX189Listing> listFolder(qint64 id) override
    {
        // Recorded before the lookup, so a request for an unknown folder is counted too.
        listed.append(id);
        if (!folders.contains(id))
            co_return ORVX189Listing{.failure = DriveFailure{DriveFailure::Kind::notFound, 404}};
        co_return ORVX189Listing{.answer = ORVX189ListChildrenResponse{.fileListAO = folders.value(id)}};
    }

    QCoro::Task<std::optional<QString>> link(qint64 id) override
    {
        linked.append(id);
        // The identifier ends the address, so a test can tell which item was asked for.
        co_return QStringLiteral("https://play.example/%1").arg(id);
    }

    QList<ORVX189SignIn> signInOutcomes;
    QMap<qint64, ORVX189FileChildren> folders;
    int signIns = 0;
    QList<qint64> listed;
    QList<qint64> linked;
};

ORVX189FileItem cloudItem(qint64 id, const char* name, std::optional<qint64> size = std::nullopt)
{
    // A missing size is shown as -1 in the listed entry, while a size of 0 stays 0.
    return ORVX189FileItem{.id = id, .name = QString::fromUtf8(name), .size = size};
}

struct CloudProviderFixture
{
    // Sets up a root with two folders and two files, and one level below "/Movies". The client
    // replaces the provider's own before any call is made.
    CloudProviderFixture()
    {
        client->folders[-11] = {.fileList = {cloudItem(1, "a.mkv", 700), cloudItem(2, "b.mp4")},
                                .folderList = {cloudItem(10, "Movies"), cloudItem(11, "Shows", 0)}};
        client->folders[10] = {.fileList = {cloudItem(3, "c.mkv", 5)},
                               .folderList = {cloudItem(20, "Action")}};
        provider->setApi(client);
    }

    QList<ORVXFile> list(const QString& path) { return await(provider->listFiles(path)); }

    std::shared_ptr<ScriptedCloudClient> client = std::make_shared<ScriptedCloudClient>();
    std::shared_ptr<ORVX189DriveFileProvider> provider = std::make_shared<ORVX189DriveFileProvider>();
};

QStringList describeEntries(const QList<ORVXFile>& entries)
{
    QStringList lines;
    for (const ORVXFile& entry : entries)
        lines.append(QStringLiteral("%1 %2 %3 %4")
                         .arg(rawValue(entry.type), entry.path)
                         .arg(entry.size)
                         .arg(entry.name));
    return lines;
}

TEST(Cloud189Provider, FoldersAreListedByTheIdentifiersEarlierListingsFound)
{
    CloudProviderFixture f;
    const QList<ORVXFile> root = f.list("/");
    EXPECT_EQ(describeEntries(root), (QStringList{"directory /Movies -1 Movies", "directory /Shows 0 Shows",
                                                  "file /a.mkv 700 a.mkv", "file /b.mp4 -1 b.mp4"}));
    ASSERT_EQ(root.size(), 4);
    // The entry carries the complete item it was made from, which is where link later finds the
    // identifier.
    EXPECT_EQ(std::any_cast<ORVX189FileItem>(root[0].extra), cloudItem(10, "Movies"));
    EXPECT_FALSE(root[0].ref.has_value());
    EXPECT_EQ(root[0].id, "");

    // Below the root a listing starts with a ".." link to the parent folder.
    EXPECT_EQ(
        describeEntries(f.list("/Movies")),
        (QStringList{"link / -1 ..", "directory /Movies/Action -1 Action", "file /Movies/c.mkv 5 c.mkv"}));
    // "/Movies" was asked for as 10, the identifier remembered from the root listing.
    EXPECT_EQ(f.client->listed, (QList<qint64>{-11, 10}));
    EXPECT_EQ(f.provider->ids.value("/Movies/Action"), 20);
    EXPECT_EQ(f.client->signIns, 1);

    // A path no listing produced shows only its way back, without a request.
    EXPECT_EQ(describeEntries(f.list("/Elsewhere")), QStringList{"link / -1 .."});
    EXPECT_EQ(f.client->listed, (QList<qint64>{-11, 10}));
}

TEST(Cloud189Provider, ASignInIsTriedAgainUntilOneSucceeds)
{
    CloudProviderFixture f;
    // The first outcome has neither an answer nor the already-signed-in mark and so counts as
    // failed. The second succeeds by having an answer.
    f.client->signInOutcomes = {ORVX189SignIn{}, ORVX189SignIn{.answer = ORVX189Response<QString>{}}};
    f.list("/");
    EXPECT_FALSE(f.provider->isLogin);
    f.list("/");
    EXPECT_TRUE(f.provider->isLogin);
    f.list("/Movies");
    EXPECT_EQ(f.client->signIns, 2);
    // A failed sign-in doesn't hold back the listing: three listings were asked for, but just two
    // sign-ins.
    EXPECT_EQ(f.client->listed.size(), 3);
}

TEST(Cloud189Provider, AFailedListingShowsNothingAndSaysWhy)
{
    CloudProviderFixture f;
    f.list("/");
    // Removed after the root listing stored its identifier, so the request is still made and is
    // answered with 404.
    f.client->folders.remove(10);
    const DriveListing listing = await(f.provider->listFolder("/Movies"));
    // Not even the ".." entry is shown, unlike for a path that no listing produced.
    EXPECT_TRUE(listing.files.isEmpty());
    EXPECT_EQ(listing.failure, (DriveFailure{DriveFailure::Kind::notFound, 404}));
}

TEST(Cloud189Provider, NamesThatAreNoPathComponentAreLeftOut)
{
    CloudProviderFixture f;
    f.client->folders[-11] = {.fileList = {cloudItem(5, ".."), cloudItem(6, "x")},
                              .folderList = {cloudItem(30, "Twin"), cloudItem(31, "Twin"), cloudItem(32, ""),
                                             cloudItem(33, "a/b"), cloudItem(34, ".")}};
    EXPECT_EQ(describeEntries(f.list("/")),
              (QStringList{"directory /Twin -1 Twin", "directory /Twin -1 Twin", "file /x -1 x"}));
    // The later of two folders with one name is the one its path opens; the root stays the root.
    EXPECT_EQ(f.provider->ids.value("/Twin"), 31);
    // Appended to the root, an empty name would give "/" again, and folder 32 would then take the
    // root's place.
    EXPECT_EQ(f.provider->ids.value("/"), ORVX189DriveFileProvider::rootFolderId);
    EXPECT_FALSE(f.provider->ids.contains("/a/b"));
}

TEST(Cloud189Provider, LinksComeFromTheListedItem)
{
    CloudProviderFixture f;
    const QList<ORVXFile> movies = [&] {
        // The root has to be listed first, as that is how the provider learns the identifier of
        // "/Movies".
        f.list("/");
        return f.list("/Movies");
    }();
    ASSERT_EQ(movies.size(), 3);
    EXPECT_EQ(await(f.provider->link(movies[2])), "https://play.example/3");
    // The ".." entry stands for no item of the service, so it has no link, and the list below
    // shows that none was requested.
    EXPECT_EQ(await(f.provider->link(movies[0])), std::nullopt);
    EXPECT_EQ(f.client->linked, QList<qint64>{3});
}

} // namespace
} // namespace orvane::test
