// The record types of the shared store on real files: every field survives a second
// connection, IPTV channels belong to their source, and clean() empties every table.

#include "core/database/CacheModel.h"
#include "core/database/DataManager.h"
#include "model/IPTVChannel.h"
#include "model/IPTVDataSource.h"
#include "model/SiteModel.h"
#include "support/StoreProbe.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace orvane;
using namespace orvane::test;

namespace {

// Gives each test its own store file in a temporary folder. Tests write through the store member,
// then look at the same file through a second DataManager or a StoreProbe, so they check what
// reached the disk and not just the objects in memory.
class StoreRecords : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running, so the tests can use the
        // store without checking it again.
        store = DataManager::open(path());
        ASSERT_TRUE(store);
    }

    QString path() const { return folder.filePath("store.sqlite"); }

    // Inserts a source and its channels, linked in the order of the names, but does not save. The
    // caller must call save() before another connection can see them.
    std::shared_ptr<IPTVDataSource> source(const QString& name, const QStringList& channelNames)
    {
        auto source = std::make_shared<IPTVDataSource>(name, "http://127.0.0.1/" + name + ".m3u");
        store->context().insert(source);
        for (const QString& channelName : channelNames) {
            auto channel = std::make_shared<IPTVChannel>(channelName, "http://127.0.0.1/" + channelName);
            channel->setDataSource(source);
            store->context().insert(channel);
        }
        return source;
    }

    QStringList channelNames(const IPTVDataSource& source)
    {
        QStringList names;
        // A source without a channel list reads as one with no channels.
        for (const auto& channel : source.channels.value_or(QList<std::shared_ptr<IPTVChannel>>()))
            names.append(channel->name);
        return names;
    }

    QTemporaryDir folder;
    // Declared after the folder and so destroyed before it: the store is closed by the time its
    // directory is removed.
    std::unique_ptr<DataManager> store;
};

} // namespace

TEST_F(StoreRecords, EveryFieldOfEveryRecordSurvivesASecondConnection)
{
    // The value ends in 123 milliseconds, so a column that kept only whole seconds would fail the
    // comparison.
    const QDateTime created = QDateTime::fromMSecsSinceEpoch(1717171717123, Qt::UTC);
    auto full = std::make_shared<SiteModel>(SiteModel::Init{
        .id = "site-full",
        .name = "Living room",
        .serverUrl = "http://127.0.0.1:8096",
        .username = "viewer",
        .data = R"({"accessToken":"tok"})",
        .createdAt = created,
        .isEnabled = false,
        .siteType = "189cloud",
        .avatar = "http://127.0.0.1:8096/Users/u/Images/Primary",
    });
    auto bare = std::make_shared<SiteModel>(); // the declared defaults: no creation date
    // A fixed id in place of the generated one makes the sort order below predictable.
    bare->id = "site-bare";
    auto channel = std::make_shared<IPTVChannel>("News", "https://127.0.0.1/news");
    channel->logoUrl = "https://127.0.0.1/logo.png";
    channel->category = "";
    channel->tvgId = "news.1";
    channel->tvgName = "News One";
    channel->groupTitle = "Info";
    auto playlist = std::make_shared<IPTVDataSource>("Mine", "http://127.0.0.1/list.m3u ");
    playlist->createdAt = created;
    // One minute later than the creation date, so mixing up the two columns would show.
    playlist->updatedAt = created.addSecs(60);
    playlist->isEnabled = false;
    channel->setDataSource(playlist);
    // The channel is inserted before the playlist it points to, so save() has to store the link
    // whichever of the two comes first.
    for (const std::shared_ptr<PersistentModel>& model :
         std::initializer_list<std::shared_ptr<PersistentModel>>{
             full, bare, channel, playlist, std::make_shared<CacheModel>("k", std::nullopt)})
        store->context().insert(model);
    ASSERT_TRUE(store->save());

    // The second connection has its own context and shares no objects with the first, so what it
    // returns was read from the file.
    auto second = DataManager::open(path());
    ASSERT_TRUE(second);
    const auto sites = second->context().fetch<SiteModel>({.sortBy = {{"id", true}}});
    ASSERT_TRUE(sites && sites->size() == 2);
    const SiteModel& readFull = *sites->at(1); // "site-full" sorts after "site-bare"
    // Compares all the columns in one step. The separate checks that follow cover the typed values
    // made from them.
    EXPECT_EQ(readFull.columnValues(), full->columnValues());
    EXPECT_EQ(readFull.createdAt, created);
    EXPECT_EQ(readFull.siteKind(), SiteModel::SiteType::cloud189);
    const SiteModel& readBare = *sites->at(0);
    EXPECT_EQ(readBare.columnValues(), bare->columnValues());
    EXPECT_FALSE(readBare.createdAt);
    EXPECT_FALSE(readBare.data || readBare.siteType || readBare.avatar);

    const auto sources = second->context().fetch<IPTVDataSource>();
    ASSERT_TRUE(sources && sources->size() == 1);
    const IPTVDataSource& readPlaylist = *sources->first();
    EXPECT_EQ(readPlaylist.url, "http://127.0.0.1/list.m3u "); // exactly as entered
    EXPECT_EQ(readPlaylist.updatedAt, created.addSecs(60));
    EXPECT_FALSE(readPlaylist.isEnabled);
    ASSERT_EQ(readPlaylist.channels->size(), 1);
    const IPTVChannel& readChannel = *readPlaylist.channels->first();
    EXPECT_EQ(readChannel.id, channel->id);
    EXPECT_EQ(readChannel.category, ""); // empty, not absent
    EXPECT_EQ(readChannel.tvgName, "News One");
    // Compares pointers: within one context the channel leads back to the very object that the
    // fetch returned, not to an equal copy.
    EXPECT_EQ(readChannel.dataSource(), sources->first());

    // New identifiers are upper-case UUID texts.
    const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    // The key of a default CacheModel is generated in the same form as the other ids.
    for (const QString& id : {SiteModel().id, IPTVChannel().id, IPTVDataSource().id, CacheModel().key})
        EXPECT_TRUE(uuid.match(id).hasMatch()) << id.toStdString();
}

TEST_F(StoreRecords, ChannelsBelongToTheirSourceAndAreDeletedWithIt)
{
    source("first", {"one", "two", "three"});
    source("second", {"four"});
    ASSERT_TRUE(store->save());

    // A fresh context in which nothing is loaded yet, so the fetches below have to build the links
    // between records themselves.
    auto other = DataManager::open(path());
    ASSERT_TRUE(other);
    ModelContext& context = other->context();
    // Loading a channel first loads its source with the whole list, this channel in it.
    const auto orphans = context.fetch<IPTVChannel>({.where = {{"dataSource", QVariant()}}});
    // The null QVariant asks for channels that have no source. Checking the result first keeps a
    // failed fetch apart from an empty list, which is the right answer here.
    ASSERT_TRUE(orphans);
    EXPECT_TRUE(orphans->isEmpty());
    const auto channels = context.fetch<IPTVChannel>({.where = {{"name", "two"}}});
    ASSERT_TRUE(channels && channels->size() == 1);
    const std::shared_ptr<IPTVDataSource> first = channels->first()->dataSource();
    ASSERT_TRUE(first);
    EXPECT_EQ(channelNames(*first), (QStringList{"one", "two", "three"}));
    // The fetched channel and the second item of its source's list are one shared object.
    EXPECT_EQ(first->channels->at(1), channels->first());

    // Deleting one channel leaves the source and the other channels.
    ASSERT_TRUE(other->remove(channels->first()));
    // The list already held in memory is updated too, without fetching the source again.
    EXPECT_EQ(channelNames(*first), (QStringList{"one", "three"}));
    StoreProbe probe(path());
    // Three of the four channels are left in the file, although no save() was called after
    // remove().
    EXPECT_EQ(probe.count("IPTVChannel"), 3);

    // Deleting the source deletes its channels with it.
    ASSERT_TRUE(other->remove(first));
    EXPECT_EQ(probe.count("IPTVDataSource"), 1);
    // Channels "one" and "three" went with their source, which leaves only the one that belongs to
    // "second".
    EXPECT_EQ(probe.count("IPTVChannel"), 1);
    EXPECT_EQ(probe.value(R"(SELECT "name" FROM "IPTVChannel")"), "four");
}

TEST_F(StoreRecords, CleanEmptiesEveryTableAndLeavesTheStoreUsable)
{
    auto site = std::make_shared<SiteModel>(SiteModel::Init{.name = "Home", .serverUrl = "http://127.0.0.1"});
    store->context().insert(site);
    store->context().insert(std::make_shared<CacheModel>("@home/albums", "[]"));
    const auto playlist = source("list", {"a", "b"});
    ASSERT_TRUE(store->save());
    StoreProbe probe(path());
    const QStringList tables{"SiteModel", "CacheModel", "IPTVDataSource", "IPTVChannel"};
    // Each table must hold something first, or the zero counts after clean() would prove nothing.
    for (const QString& table : tables)
        ASSERT_GT(probe.count(table), 0) << table.toStdString();

    ASSERT_TRUE(store->clean());
    for (const QString& table : tables)
        EXPECT_EQ(probe.count(table), 0) << table.toStdString();
    // Objects the test still holds go back to the id of an unstored record, since their rows are
    // gone.
    EXPECT_EQ(site->persistentId(), 0);
    EXPECT_EQ(playlist->persistentId(), 0);
    // The metadata table is not among those emptied: the schema version has to outlast clean().
    EXPECT_EQ(probe.value(R"(SELECT "value" FROM "StoreMetadata" WHERE "key" = 'schemaVersion')"), "1.0.0");

    // Uses the same connection as before. A count of one also shows that the old site, still held
    // by the test, is not written again.
    store->context().insert(std::make_shared<SiteModel>(SiteModel::Init{.name = "Again"}));
    ASSERT_TRUE(store->save());
    EXPECT_EQ(probe.count("SiteModel"), 1);
}
