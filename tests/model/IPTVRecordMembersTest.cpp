// What the IPTV records derive from their fields, and how they behave as rows of a real store.

#include "core/database/DataManager.h"
#include "model/IPTVChannel.h"
#include "model/IPTVDataSource.h"
#include "support/StoreProbe.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>

using namespace orvane;

namespace {

using Text = std::optional<QString>;

// Builds a channel in one expression for the tables below. For the optional texts, {} means absent
// while "" means present but empty, and several rows depend on exactly that difference.
IPTVChannel channel(const QString& name, const QString& streamUrl = {}, Text category = {},
                    Text groupTitle = {}, Text tvgName = {}, Text tvgId = {})
{
    IPTVChannel made(name, streamUrl);
    made.category = std::move(category);
    made.groupTitle = std::move(groupTitle);
    made.tvgName = std::move(tvgName);
    made.tvgId = std::move(tvgId);
    return made;
}

} // namespace

TEST(IPTVChannelMembers, DisplayNameAndCategoryFallBackOnlyWhenAbsent)
{
    struct Row
    {
        const char* what;
        IPTVChannel channel;
        QString displayName;
        QString effectiveCategory;
    };
    // An empty name counts as missing, but an empty guide name does not. With both empty the shown
    // name is "", and the placeholder appears only when the guide name is absent. The category
    // goes by presence alone, so an empty one still wins over the group title "Group".
    const Row rows[] = {
        {"nothing set", channel(""), "未知频道", "未分类"},
        {"empty guide name is kept", channel("", {}, {}, {}, ""), "", "未分类"},
        {"name wins over guide name", channel("BBC", {}, {}, {}, "Other"), "BBC", "未分类"},
        {"guide name for an empty name", channel("", {}, {}, {}, "Guide"), "Guide", "未分类"},
        {"empty category is kept", channel("A", {}, "", "Group"), "A", ""},
        {"group title without category", channel("A", {}, {}, "Group"), "A", "Group"},
        {"category wins", channel("A", {}, "Cat", "Group"), "A", "Cat"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.channel.displayName(), row.displayName);
        EXPECT_EQ(row.channel.effectiveCategory(), row.effectiveCategory);
    }
}

TEST(IPTVChannelMembers, OnlyHttpAndHttpsAddressesArePlayable)
{
    const std::pair<const char*, bool> rows[] = {
        {"", false},
        {"rtmp://127.0.0.1/live", false},
        {"udp://@239.0.0.1:1234", false},
        {"HTTP://127.0.0.1/live", false},
        {" http://127.0.0.1/live", false},
        {"http://", true},
        {"https://127.0.0.1/live.m3u8", true},
    };
    for (const auto& [address, valid] : rows)
        EXPECT_EQ(channel("A", QString::fromUtf8(address)).isValid(), valid) << address;
}

TEST(IPTVChannelMembers, MatchingIgnoresCaseAndLooksAtThreeTextsOnly)
{
    const IPTVChannel withGuide =
        channel("CCTV-1 综合", "http://127.0.0.1/cctv1", "News", {}, "CCTV1", "cctv.one");
    // Nameless and without a guide name or category, so its searchable texts can only come from
    // the fallbacks, the placeholder name and the group title.
    const IPTVChannel withoutGuide = channel("", "http://127.0.0.1/x", {}, "Sport");
    const struct
    {
        // The rows refer to the two channels above instead of copying them, so those must outlive
        // the table.
        const IPTVChannel& channel;
        const char* query;
        bool matches;
    } rows[] = {
        {withGuide, "cctv-1", true},     // name, other case
        {withGuide, "综合", true},       // name, not Latin
        {withGuide, "EWS", true},        // part of the category
        {withGuide, "cctv1", true},      // guide name
        {withGuide, "cctv.one", false},  // the guide id is never searched
        {withGuide, "127.0.0.1", false}, // nor the address
        {withGuide, "1 综", true},       // a blank inside is part of the query
        {withGuide, "news cctv", false}, // never across two texts
        {withoutGuide, "未知", true},    // the shown name of a nameless channel
        {withoutGuide, "SPORT", true},   // group title through the category
        {withoutGuide, "sportx", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.channel.matches(QString::fromUtf8(row.query)), row.matches) << row.query;
}

TEST(IPTVDataSourceMembers, ANewSourceIsEnabledEmptyAndDatedNow)
{
    // Taken before the source is built, so its creation time can be checked against a lower bound
    // without a fixed clock.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    IPTVDataSource source("Mine", "http://127.0.0.1/list.m3u");
    // 36 characters are the 32 hexadecimal digits of a UUID and its 4 hyphens, without braces.
    EXPECT_EQ(source.id.size(), 36);
    EXPECT_EQ(source.id, source.id.toUpper());
    EXPECT_TRUE(source.isEnabled);
    EXPECT_GE(source.createdAt, before);
    EXPECT_LE(source.createdAt, source.updatedAt);
    EXPECT_EQ(source.channelCount(), 0);

    source.channels.reset(); // a relationship that was never set
    EXPECT_EQ(source.channelCount(), 0);
    EXPECT_TRUE(source.allChannels().isEmpty());
}

class IPTVRecordsInStore : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the store
    // without checking it again.
    void SetUp() override
    {
        store = DataManager::open(path());
        ASSERT_TRUE(store);
    }
    QString path() const { return folder.filePath("store.sqlite"); }

    QTemporaryDir folder;
    // Declared after the folder and so destroyed before it, which closes the store while its file
    // still exists.
    std::unique_ptr<DataManager> store;
};

TEST_F(IPTVRecordsInStore, IdenticalChannelsAreTwoRecords)
{
    auto first = std::make_shared<IPTVChannel>("News", "http://127.0.0.1/news");
    auto second = std::make_shared<IPTVChannel>("News", "http://127.0.0.1/news");
    // Copies the id too, so the two records no longer differ in it. The shared pointers compared
    // on the next line still differ, because they compare the objects' identity.
    second->id = first->id;
    EXPECT_NE(first, second);
    store->context().insert(first);
    store->context().insert(second);
    ASSERT_TRUE(store->save());
    test::StoreProbe probe(path());
    // Two rows with one id show that the store does not treat the id as a unique key and merges
    // nothing on saving.
    EXPECT_EQ(probe.value(R"(SELECT COUNT(*) FROM "IPTVChannel" WHERE "id" = ?)", {first->id}), 2);
}

TEST_F(IPTVRecordsInStore, MarkUpdatedIsForgottenWithoutASave)
{
    auto source = std::make_shared<IPTVDataSource>("Mine", "http://127.0.0.1/list.m3u");
    // A fixed moment in the past, so that the change made by markUpdated is certain to be later
    // and the saved value can be recognised after reopening.
    source->updatedAt = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    store->context().insert(source);
    ASSERT_TRUE(store->save());

    source->markUpdated();
    EXPECT_GT(source->updatedAt, QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC));
    // Closes the store with the change still unsaved. The next open has to read from the file, so
    // the object in memory cannot hide what was really stored.
    store.reset();

    const auto reopened = DataManager::open(path());
    ASSERT_TRUE(reopened);
    const auto sources = reopened->context().fetch<IPTVDataSource>();
    // The count is looked at only when the fetch gave a list, and it makes the first() below
    // valid.
    ASSERT_TRUE(sources && sources->size() == 1);
    EXPECT_EQ(sources->first()->updatedAt, QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC));
}
