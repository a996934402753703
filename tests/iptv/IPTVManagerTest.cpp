// The IPTV store facade over a real store file: loading and ordering, queries, changes and
// failed saves.

#include "IPTVStoreFixture.h"

#include "core/database/ModelContext.h"

using namespace orvane;

namespace {

// Exercises the store manager against a real database and checks both sides of each change: the
// lists the manager holds in memory and, through a second connection, the rows that were written.
// Tests fill the store through the helpers here, act on the manager, then compare names or row
// counts. Lists are reloaded by the manager's own changes, while a row written from outside stays
// unseen until a load is asked for. The failure test makes inserts fail on purpose, then saves
// again to show that nothing was left pending.
class IPTVManagerTest : public test::IPTVStoreFixture
{
protected:
    std::shared_ptr<IPTVChannel> channel(const QString& name, std::optional<QString> category = {},
                                         std::optional<QString> tvgName = {})
    {
        // The address is derived from the name, so channels with different names also differ in
        // address.
        auto made = std::make_shared<IPTVChannel>(name, "http://127.0.0.1/" + name);
        made->category = std::move(category);
        made->tvgName = std::move(tvgName);
        return made;
    }

    // A stored source with these channels, and both lists loaded.
    std::shared_ptr<IPTVDataSource> sourceWith(const QString& name,
                                               const QList<std::shared_ptr<IPTVChannel>>& channels)
    {
        // The source is stored first because replaceChannels attaches the channels to an existing
        // one.
        auto source = manager->addDataSource(name, "http://127.0.0.1/" + name + ".m3u");
        manager->replaceChannels(channels, source);
        return source;
    }
};

} // namespace

TEST_F(IPTVManagerTest, AnEmptyStoreAnswersEmptyLists)
{
    EXPECT_TRUE(manager->dataSources().isEmpty());
    EXPECT_TRUE(manager->channels().isEmpty());
    EXPECT_TRUE(manager->allCategories().isEmpty());
    // An empty query matches everything, which in an empty store is still nothing.
    EXPECT_TRUE(manager->searchChannels("").isEmpty());
    EXPECT_TRUE(manager->channels(QStringLiteral("未分类")).isEmpty());
    EXPECT_TRUE(manager->enabledDataSources().isEmpty());
    EXPECT_EQ(manager->totalChannelCount(), 0);
    EXPECT_EQ(manager->dataSourceCount(), 0);
}

TEST_F(IPTVManagerTest, NamesSortAsPeopleReadThem)
{
    // All three share one address and are still stored: the manager itself does not refuse a
    // duplicate.
    for (const char* name : {"Sport 10", "sport 2", "Sport 1"})
        manager->addDataSource(name, "http://127.0.0.1/list.m3u");
    // Digits compare as numbers and case is ignored. Plain code point order would give Sport 1,
    // Sport 10, sport 2.
    EXPECT_EQ(names(manager->dataSources()), (QStringList{"Sport 1", "sport 2", "Sport 10"}));

    sourceWith("mine", {channel("Sport 10"), channel("sport 2"), channel("Sport 1"), channel("Ärzte")});
    EXPECT_EQ(names(manager->channels()), (QStringList{"Ärzte", "Sport 1", "sport 2", "Sport 10"}));

    // Made by another connection, seen after the next load only.
    ASSERT_TRUE(
        probe().execute(R"(INSERT INTO "IPTVDataSource" ("id", "name", "url", "createdAt", "updatedAt"))"
                        R"( VALUES ('x', 'Sport 3', 'http://127.0.0.1/3', 0, 0))"));
    // Three sources from the loop plus "mine" make 4; the row inserted by the probe is not counted
    // yet.
    EXPECT_EQ(manager->dataSourceCount(), 4);
    manager->loadDataSources();
    EXPECT_EQ(names(manager->dataSources()),
              (QStringList{"mine", "Sport 1", "sport 2", "Sport 3", "Sport 10"}));
}

TEST_F(IPTVManagerTest, CategoriesAreDistinctInCodePointOrder)
{
    auto ungrouped = channel("Plain");
    auto grouped = channel("Grouped");
    // Has a group title but no category, so the group title must serve as its category and keep it
    // out of the uncategorized list.
    grouped->groupTitle = "Movies";
    sourceWith("mine", {channel("A", "news"), channel("B", "News"), ungrouped, channel("C", "News"), grouped,
                        channel("D", QStringLiteral("体育"))});
    // Upper case comes before lower case, and both before the Chinese names. "News" is used by two
    // channels but listed once.
    EXPECT_EQ(manager->allCategories(), (QStringList{"Movies", "News", "news", "体育", "未分类"}));
    EXPECT_EQ(names(manager->channels(QStringLiteral("未分类"))), QStringList{"Plain"});
    EXPECT_EQ(names(manager->channels(QStringLiteral("News"))), (QStringList{"B", "C"}));
    // Unlike the search, the category lookup is case-sensitive.
    EXPECT_TRUE(manager->channels(QStringLiteral("NEWS")).isEmpty());
}

TEST_F(IPTVManagerTest, SearchMatchesNameCategoryAndGuideName)
{
    sourceWith("mine",
               {channel("BBC One", "News"), channel("Arte", "Culture", "arte.de"), channel("Sky", "Sport")});
    EXPECT_EQ(names(manager->searchChannels("")), (QStringList{"Arte", "BBC One", "Sky"}));
    // The query is not trimmed: a single space is looked for as it is, and only "BBC One" contains
    // one.
    EXPECT_EQ(names(manager->searchChannels(" ")), QStringList{"BBC One"});
    EXPECT_EQ(names(manager->searchChannels("SPORT")), QStringList{"Sky"});
    EXPECT_EQ(names(manager->searchChannels(".de")), QStringList{"Arte"});
    // Each field is matched by itself. Joined with a space, name and category would read "BBC One
    // News" and match.
    EXPECT_TRUE(manager->searchChannels("one news").isEmpty());
    // The index answers as the record itself does.
    for (const char* query : {"b", "ultu", "sky", "x"}) {
        const auto matcher = ChannelSearchIndex::matcher(query);
        // The index is addressed by position, so it must keep the same order as channels().
        for (qsizetype i = 0; i < manager->channels().size(); ++i)
            EXPECT_EQ(manager->searchIndex().matches(i, matcher), manager->channels()[i]->matches(query))
                << query;
    }
}

TEST_F(IPTVManagerTest, ChangesReloadTheLists)
{
    auto kept = sourceWith("kept", {channel("K")});
    auto gone = sourceWith("gone", {channel("G1"), channel("G2")});
    EXPECT_EQ(names(manager->channels(gone)), (QStringList{"G1", "G2"}));

    // New sources start enabled, so one toggle switches this one off.
    manager->toggleDataSource(kept);
    EXPECT_EQ(names(manager->enabledDataSources()), QStringList{"gone"});
    EXPECT_EQ(manager->enabledDataSourceCount(), 1);

    manager->deleteDataSource(gone);
    EXPECT_EQ(names(manager->dataSources()), QStringList{"kept"});
    EXPECT_EQ(names(manager->channels()), QStringList{"K"});
    // Three channels were stored; the two of the deleted source went with it.
    EXPECT_EQ(probe().count("IPTVChannel"), 1);

    const QDateTime before = kept->updatedAt;
    manager->replaceChannels({}, kept);
    EXPECT_TRUE(manager->channels().isEmpty());
    EXPECT_EQ(kept->channelCount(), 0);
    // Not a strict comparison, as both times can fall on the same clock tick.
    EXPECT_GE(kept->updatedAt, before);
    EXPECT_EQ(probe().count("IPTVChannel"), 0);
    EXPECT_EQ(probe().count("IPTVDataSource"), 1);
}

TEST_F(IPTVManagerTest, AFailedSaveChangesNothingNowOrLater)
{
    auto source = sourceWith("mine", {channel("A")});
    // Both are copies, so they keep the state before the failures whatever the manager does to its
    // own lists.
    const auto sourcesBefore = manager->dataSources();
    const auto channelsBefore = manager->channels();

    refuseInsertsInto("IPTVChannel");
    // Replacing also removes the old channel, so the failed save has to bring "A" back as well as
    // drop "B".
    EXPECT_THROW(manager->replaceChannels({channel("B")}, source), IPTVManager::SaveError);
    EXPECT_THROW(manager->addChannel(channel("C")), IPTVManager::SaveError);
    refuseInsertsInto("IPTVDataSource");
    try {
        manager->addDataSource("other", "http://127.0.0.1/other.m3u");
        ADD_FAILURE() << "the save went through";
    } catch (const IPTVManager::SaveError& error) {
        EXPECT_TRUE(error.localizedDescription().contains("disk full"));
    }
    EXPECT_EQ(manager->dataSources(), sourcesBefore);
    EXPECT_EQ(manager->channels(), channelsBefore);
    EXPECT_EQ(names(source->allChannels()), QStringList{"A"});

    allowInsertsInto("IPTVChannel");
    allowInsertsInto("IPTVDataSource");
    // Any successful save will do here. If the refused objects were still pending, this one would
    // write them, and the counts below would show "other", "B" or "C".
    manager->toggleDataSource(source);
    EXPECT_EQ(probe().count("IPTVDataSource"), 1);
    EXPECT_EQ(probe().value(R"(SELECT group_concat("name") FROM "IPTVChannel")"), "A");
}
