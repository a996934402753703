// The WebDAV client and provider against a real WebDAV server (rclone) on 127.0.0.1.
#include "Await.h"

#include "core/platform/Log.h"
#include "drives/DriveManager.h"
#include "drives/ORVXWebDavFileApi.h"
#include "drives/ORVXWebDavFileProvider.h"
#include "support/FixtureHttpServer.h"
#include "support/ProcessFixture.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

using namespace orvane;
using namespace orvane::test;

namespace {

const QString user = QStringLiteral("viewer");
const QString password = QStringLiteral("dav-pass-73");

class WebDavShare : public ::testing::Test
{
protected:
    // Fills the tree before the server starts. The names hold what a URL must escape: a bare '#'
    // or '?' would cut the path short, a '%' would read as the start of an escape, and the last
    // groups need UTF-8 or a space encoded.
    WebDavShare()
    {
        write("clip.mp4", clipBytes());
        write("My Films/a b.mp4", "film");
        write("Ünïcode 电影/x.mkv", "x");
        write("hash#1.txt", "hash");
        write("100% real.txt", "percent");
        write("what?.txt", "question");
        write("dir #?%/f.txt", "f");
        write("b/inner.txt", "inner");
        // write() makes a folder only on the way to a file, so the empty one is made here.
        QDir(tree.path()).mkpath("empty");
        // Blank lines and spaces surround the single address, so following it takes trimming. The
        // next two files hold a file: address and two addresses, which must not be followed.
        write("strm/good.strm", "\n\n  " + fixture.url("/stream.mp4").toEncoded() + "  \n\n");
        write("strm/file.strm", "file:///etc/passwd");
        write("strm/two.strm", fixture.url("/a.mp4").toEncoded() + "\n" + fixture.url("/b.mp4").toEncoded());
        server = startRcloneWebdav(tree.path(), user, password);
    }

    // Gives an empty array when the clip cannot be opened, without failing by itself.
    static QByteArray clipBytes()
    {
        QFile clip(TestMedia::smallVideo());
        return clip.open(QIODevice::ReadOnly) ? clip.readAll() : QByteArray();
    }

    // Creates missing parent folders first. The assertion sits in this void helper because gtest's
    // ASSERT macros return from the function around them, which a constructor does not allow; on
    // failure the caller simply carries on.
    void write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = tree.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The suffix brings its own leading slash. Without one the address ends at the port, and the
    // tests use both forms, address() and address("/").
    QString address(const QString& suffix = QString()) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(server->port()) + suffix;
    }

    // Makes a new drive and a new provider on each call, so a test can use a wrong secret without
    // touching another provider's drive.
    std::shared_ptr<ORVXWebDavFileProvider> provider(const QString& secret = password) const
    {
        return std::make_shared<ORVXWebDavFileProvider>(std::make_shared<WebDAV>(address("/"), user, secret));
    }

    // Sorts by code unit, so the result does not depend on the server's order: digits come before
    // capitals, capitals before small letters, and "Ü" last, as in "100% real.txt", "My Films",
    // "b", "Ünïcode 电影".
    static QStringList names(const QList<ORVXFile>& files)
    {
        QStringList names;
        for (const ORVXFile& file : files)
            names.append(file.name);
        names.sort();
        return names;
    }

    // The pointer leads into the caller's list, so it holds only while that list lives unchanged.
    // Null means that no entry has the name.
    static const ORVXFile* find(const QList<ORVXFile>& files, const QString& name)
    {
        for (const ORVXFile& file : files) {
            if (file.name == name)
                return &file;
        }
        return nullptr;
    }

    // GETs a link the way the player does: the address as given, the provider's headers.
    static int fetch(const QString& link, const QMap<QByteArray, QByteArray>& headers,
                     QByteArray* body = nullptr)
    {
        QNetworkAccessManager manager;
        // Strict mode rejects an address with characters left unescaped, where the tolerant mode
        // would repair it and hide a badly built link.
        QNetworkRequest request{QUrl(link, QUrl::StrictMode)};
        for (auto it = headers.begin(); it != headers.end(); ++it)
            request.setRawHeader(it.key(), it.value());
        QNetworkReply* reply = manager.get(request);
        waitUntil([&] { return reply->isFinished(); }, std::chrono::seconds(30));
        if (body)
            *body = reply->readAll();
        // Without an HTTP answer the attribute is missing and converts to 0, so a failed
        // connection cannot pass for a 200 or a 401.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        delete reply;
        return status;
    }

    // Members are destroyed in reverse order: the rclone process goes before the folder it serves
    // is removed. The log sink is built before the constructor's body runs, so it also sees what
    // happens there.
    FixtureHttpServer fixture;
    QTemporaryDir tree;
    std::unique_ptr<ProcessFixture> server;
    log::CaptureSink log;
};

} // namespace

TEST_F(WebDavShare, ListsFoldersWithTheirParentEntry)
{
    // The root listing has no ".." entry, while the listing of a folder below it starts with one.
    const auto share = provider();
    const QList<ORVXFile> root = await(share->listFiles("/"));
    EXPECT_EQ(names(root), (QStringList{"100% real.txt", "My Films", "b", "clip.mp4", "dir #?%", "empty",
                                        "hash#1.txt", "strm", "what?.txt", "Ünïcode 电影"}));
    const ORVXFile* films = find(root, "My Films");
    ASSERT_TRUE(films);
    EXPECT_EQ(films->path, "/My Films");
    EXPECT_EQ(films->type, ORVXFileType::Directory);
    // The id keeps the escaped form from the server, while path and name are decoded.
    EXPECT_TRUE(films->id.contains("My%20Films")) << films->id.toStdString();
    const ORVXFile* clip = find(root, "clip.mp4");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->type, ORVXFileType::File);
    EXPECT_EQ(clip->size, clipBytes().size());

    struct Case
    {
        QString path;
        QStringList names;
        QString parent;
    };
    // The parent of "/b/" is "/" and not "/b": the trailing slash must not count as a level of its
    // own.
    const QList<Case> cases = {
        {"/My Films", {"..", "a b.mp4"}, "/"}, {"/Ünïcode 电影", {"..", "x.mkv"}, "/"},
        {"/dir #?%", {"..", "f.txt"}, "/"},    {"/empty", {".."}, "/"},
        {"/b/", {"..", "inner.txt"}, "/"},
    };
    for (const Case& c : cases) {
        const QList<ORVXFile> files = await(share->listFiles(c.path));
        EXPECT_EQ(names(files), c.names) << c.path.toStdString();
        // Stops here on an empty list, since the lines below index its first entry.
        ASSERT_FALSE(files.isEmpty()) << c.path.toStdString();
        EXPECT_EQ(files[0].name, "..");
        EXPECT_EQ(files[0].path, c.parent);
        // A parent entry is told apart by its type Link and by the size -1, which no real file can
        // have.
        EXPECT_EQ(files[0].size, -1);
        EXPECT_EQ(files[0].type, ORVXFileType::Link);
    }
    const QList<ORVXFile> films2 = await(share->listFiles("/My Films"));
    // Entry 0 is "..", so the film is at index 1; its path is the folder's path joined with the
    // decoded name.
    EXPECT_EQ(films2[1].path, "/My Films/a b.mp4");
}

// A real server's folder past the cap is listed to it, each entry once, and said to be cut
// short; so is an answer longer than the bound, from the entries its first bytes hold.
TEST_F(WebDavShare, AFolderPastTheCapOrTheBoundIsListedCutShort)
{
    constexpr int count = 30;
    QStringList written;
    for (int i = 0; i < count; ++i) {
        written.append(QStringLiteral("e%1.mkv").arg(i));
        write("many/" + written.last(), "x");
    }
    // The cap does not count the ".." entry: with 30 files and a cap of 30 the listing holds 31
    // rows and is whole. A cap of 12 gives exactly 12 files. How many entries fit into 4096 bytes
    // depends on the server's answer, so that case accepts 1 to 29.
    const struct
    {
        const char* name;
        DriveHttpLimits limits;
        int fewest;
        int most;
        DriveListExtent extent;
    } cases[] = {
        {"the cap at the folder's size", {.maxEntries = count}, count, count, DriveListExtent::whole},
        {"the cap below it", {.maxEntries = 12}, 12, 12, DriveListExtent::cutShort},
        {"a bound below the answer", {.maxListing = 4096}, 1, count - 1, DriveListExtent::cutShort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto share = std::make_shared<ORVXWebDavFileProvider>(
            std::make_shared<WebDAV>(address("/"), user, password), c.limits);
        const DriveListing listing = await(share->listFolder("/many"));
        ASSERT_FALSE(listing.failure);
        ASSERT_FALSE(listing.files.isEmpty());
        EXPECT_EQ(listing.files.first().name, "..");
        // Drops the ".." row checked above, so that only the folder's own entries are counted.
        QStringList listed = names(listing.files.mid(1));
        EXPECT_GE(listed.size(), c.fewest);
        EXPECT_LE(listed.size(), c.most);
        // A repeated entry would shrink this list but not listing.files: 12 rows with one repeat
        // leave 11 names against 12.
        listed.removeDuplicates();
        EXPECT_EQ(listed.size(), listing.files.size() - 1) << "each entry once";
        for (const QString& name : std::as_const(listed))
            EXPECT_TRUE(written.contains(name)) << name.toStdString();
        EXPECT_EQ(listing.extent, c.extent);
    }
}

TEST_F(WebDavShare, PathWithoutLeadingSlashListsTheSameFolder)
{
    // Uses the client without the provider around it, so there is no ".." row and the single file
    // is entry 0. The paths show that the client keeps the caller's spelling: "/b" gives
    // "/b/inner.txt" and "b" gives "b/inner.txt".
    const auto client = std::make_shared<ORVXWebDavFileApi>(address(), user, password);
    const auto rooted = await(client->listFiles("/b"));
    const auto bare = await(client->listFiles("b"));
    ASSERT_TRUE(rooted && bare);
    ASSERT_EQ(rooted->size(), 1);
    ASSERT_EQ(bare->size(), 1);
    EXPECT_EQ(rooted->at(0).path, "/b/inner.txt");
    EXPECT_EQ(bare->at(0).path, "b/inner.txt");
}

TEST_F(WebDavShare, WrongPasswordIsAFailureNotAnEmptyFolder)
{
    const auto client = std::make_shared<ORVXWebDavFileApi>(address(), user, "wrong-pass-11");
    // The client reports a failure as an empty optional, which differs from an empty list. The
    // provider's listFiles() has no such channel and gives the ".." row alone, so a viewer can
    // still go back up.
    EXPECT_FALSE(await(client->listFiles("/")));
    EXPECT_TRUE(log.contains("WebDAV listFiles error: HTTP status 401"));
    EXPECT_EQ(names(await(provider("wrong-pass-11")->listFiles("/My Films"))), QStringList{".."});

    EXPECT_FALSE(await(ORVXWebDavFileApi::login(address(), user, "wrong-pass-11")));
    EXPECT_TRUE(log.contains("WebDAV connection test failed with status: 401"));
    EXPECT_TRUE(await(ORVXWebDavFileApi::login(address("/"), user, password)));
    // The check of the add sheet says why.
    EXPECT_EQ(await(ORVXWebDavFileApi::check(address(), user, "wrong-pass-11")),
              (DriveFailure{DriveFailure::Kind::credentials, 401}));
    // The credentials are right here and the folder is missing, so the kind must be notFound; an
    // existing folder gives no failure at all.
    EXPECT_EQ(await(ORVXWebDavFileApi::check(address("/gone"), user, password)),
              (DriveFailure{DriveFailure::Kind::notFound, 404}));
    EXPECT_EQ(await(ORVXWebDavFileApi::check(address("/b"), user, password)), std::nullopt);
    // The optional tells "not answered yet" from "answered with false", so the wait below ends on
    // either answer.
    std::optional<bool> answered;
    ORVXWebDavFileApi::loginWithServer(address(), user, password, [&](bool ok) { answered = ok; });
    ASSERT_TRUE(waitUntil([&] { return answered.has_value(); }));
    EXPECT_TRUE(*answered);

    // A free port has no server behind it. No HTTP status ever arrives, and the log shows 0 in its
    // place.
    const auto noServer = std::make_shared<ORVXWebDavFileApi>(
        QStringLiteral("http://127.0.0.1:%1").arg(ProcessFixture::freePort()), user, password);
    EXPECT_FALSE(await(noServer->testConnection()));
    EXPECT_TRUE(log.contains("WebDAV connection test failed with status: 0"));
    // Covers all requests made above, good and failed: neither the right nor the wrong password
    // may appear in an entry.
    for (const QString& entry : log.entries()) {
        EXPECT_FALSE(entry.contains(password)) << entry.toStdString();
        EXPECT_FALSE(entry.contains("wrong-pass-11")) << entry.toStdString();
    }
}

TEST_F(WebDavShare, LinksCarryNoCredentialsAndOpenWithTheHeader)
{
    const auto share = provider();
    const QList<ORVXFile> root = await(share->listFiles("/"));
    for (const QString name : {"clip.mp4", "hash#1.txt", "100% real.txt", "what?.txt"}) {
        const ORVXFile* file = find(root, name);
        ASSERT_TRUE(file) << name.toStdString();
        const std::optional<QString> link = await(share->link(*file));
        ASSERT_TRUE(link) << name.toStdString();
        EXPECT_FALSE(link->contains(password));
        EXPECT_FALSE(link->contains('@')) << link->toStdString();
        // The credentials travel in this header and not in the link. Its value is the HTTP Basic
        // form, the word "Basic" followed by the base64 of "user:password".
        const QMap<QByteArray, QByteArray> headers = share->playHeaders(*file, *link);
        EXPECT_EQ(headers.value("Authorization"), "Basic " + (user + ":" + password).toUtf8().toBase64());
        QByteArray body;
        EXPECT_EQ(fetch(*link, headers, &body), 200) << link->toStdString();
        if (name != "clip.mp4")
            EXPECT_FALSE(body.isEmpty());
        // Without the header the same link must be refused; otherwise the 200 above would not show
        // that the header mattered.
        EXPECT_EQ(fetch(*link, {}), 401) << "the link alone opens nothing";
    }
    const QList<ORVXFile> films = await(share->listFiles("/My Films"));
    EXPECT_EQ(await(share->link(films[1])), address("/My%20Films/a%20b.mp4"));

    // The header never goes to another host, nor to another port of this one.
    EXPECT_TRUE(share->playHeaders(root[0], fixture.url("/stream.mp4").toString()).isEmpty());
    // Host and port are the drive's own here and the scheme alone differs, which is enough to
    // withhold the header.
    EXPECT_TRUE(
        share->playHeaders(root[0], "https://127.0.0.1:" + QString::number(server->port()) + "/a").isEmpty());
}

TEST_F(WebDavShare, StrmFilesFollowOnlyOneNetworkStream)
{
    const auto share = provider();
    const QList<ORVXFile> files = await(share->listFiles("/strm"));
    // Uses EXPECT and a null check because an ASSERT cannot stand in a lambda that returns a
    // value. A missing file gives nullopt, and the comparison at the call then fails too.
    const auto linkOf = [&](const QString& name) {
        const ORVXFile* file = find(files, name);
        EXPECT_TRUE(file) << name.toStdString();
        return file ? await(share->link(*file)) : std::nullopt;
    };
    EXPECT_EQ(linkOf("good.strm"), fixture.url("/stream.mp4").toString());
    // A file: address is not followed, and neither are two addresses in one file: the link stays
    // that of the .strm file itself on the share.
    EXPECT_EQ(linkOf("file.strm"), address("/strm/file.strm"));
    EXPECT_EQ(linkOf("two.strm"), address("/strm/two.strm"));
    // The drive's credentials went to its own server only.
    EXPECT_EQ(fixture.requestCount(), 0);
}

TEST_F(WebDavShare, ProviderWaitsForTheSecretsOfAStoredDrive)
{
    // The drive list hands out a provider for the current WebDAV drive; two calls, two objects.
    DriveManager list;
    list.add(std::make_shared<WebDAV>(address(), user, password));
    const auto first = list.provider();
    const auto second = list.provider();
    ASSERT_TRUE(std::dynamic_pointer_cast<ORVXWebDavFileProvider>(first));
    EXPECT_NE(first, second);

    auto drive = std::static_pointer_cast<WebDAV>(list.drive());
    // The password is emptied and the loading state begun before the listing starts, so a request
    // sent too early would go out without it.
    drive->password.clear();
    drive->beginLoadingSecrets();
    auto listing = std::make_shared<QList<ORVXFile>>();
    // The provider and the result list are parameters and not captures: the lambda object is gone
    // after this statement, while a coroutine keeps its parameters in its own frame until it ends.
    const auto done = start([](std::shared_ptr<ORVXFileProvider> provider,
                               std::shared_ptr<QList<ORVXFile>> out) -> QCoro::Task<> {
        auto listing = provider->listFiles("/b");
        *out = co_await std::move(listing);
    }(first, listing));
    // Gives the event loop a turn, so a listing that did not wait for the secrets would have the
    // chance to move on.
    QCoreApplication::processEvents();
    EXPECT_FALSE(*done);
    // The password must be in place before finishLoadingSecrets(), because that call lets the
    // waiting listing go on with whatever the drive then holds.
    drive->password = password;
    drive->finishLoadingSecrets();
    ASSERT_TRUE(waitUntil([&] { return *done; }));
    EXPECT_EQ(names(*listing), (QStringList{"..", "inner.txt"}));
}

// What the page is told: a password changed on the server, a folder that is gone, a server
// that stopped. rclone has no way to refuse one path to a user it accepts; the 403 is the
// fixture server's (WebDavAnswers).
TEST_F(WebDavShare, EachFailedListingSaysWhy)
{
    using Kind = DriveFailure::Kind;
    struct Case
    {
        const char* name;
        QString secret;
        QString path;
        DriveFailure failure;
        QStringList rows;
    };
    // Below the root a failed listing still has the ".." row, so the page offers a way back. The
    // root has no parent, so its failed listing has no rows.
    const QList<Case> cases = {
        {"the password changed", "changed-pass-5", "/My Films", {Kind::credentials, 401}, {".."}},
        {"the password changed, at the root", "changed-pass-5", "/", {Kind::credentials, 401}, {}},
        {"a folder that is gone", password, "/gone", {Kind::notFound, 404}, {".."}},
    };
    for (const Case& c : cases) {
        const DriveListing listing = await(provider(c.secret)->listFolder(c.path));
        EXPECT_EQ(listing.failure, c.failure) << c.name;
        EXPECT_EQ(names(listing.files), c.rows) << c.name;
    }

    // The same provider lists the folder once with success and again after the server has gone.
    // The second result must be the ".." row alone, with none of the rows seen before.
    const auto share = provider();
    const DriveListing shown = await(share->listFolder("/My Films"));
    EXPECT_FALSE(shown.failure);
    EXPECT_EQ(names(shown.files), (QStringList{"..", "a b.mp4"}));
    // Ends the rclone process. It comes after the other listings because address(), and so
    // provider(), reads the port from this object.
    server.reset();
    const DriveListing stopped = await(share->listFolder("/My Films"));
    EXPECT_EQ(stopped.failure, DriveFailure{Kind::noAnswer});
    EXPECT_EQ(names(stopped.files), QStringList{".."});
    EXPECT_FALSE(log.entries().join('\n').contains("changed-pass-5"));
}
