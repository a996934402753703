// The search index answers as each channel's own match does, for the whole list and for a
// subset of it, on texts chosen to catch hits that run from one text into the next and
// characters that share a bit of the index's masks.

#include "FakeIPTVService.h"

#include "iptv/ChannelSearchIndex.h"

#include <gtest/gtest.h>

using namespace orvane;
using test::channel;

namespace {

QList<std::shared_ptr<IPTVChannel>> fixtureChannels()
{
    auto guided = channel("Arte", "Culture");
    guided->tvgName = QStringLiteral("ARTE.de");
    // "é" and "ą" share a bit: the mask alone cannot tell them apart.
    auto accented = channel(QStringLiteral("Ząb TV"), "Local");
    // "ab" first appears across the name and the category, then within the category.
    auto crossing = channel("xa", "bxab");
    return {channel("BBC One", "News"),
            channel("ab", "cd"),
            guided,
            accented,
            crossing,
            channel(QStringLiteral("Télé 5"), QStringLiteral("ÄRZTE")),
            channel("News 24"),
            channel("bbc", "")};
}

} // namespace

TEST(ChannelSearchIndex, MatchesAsEachChannelDoes)
{
    const auto channels = fixtureChannels();
    const ChannelSearchIndex index(channels);
    ASSERT_EQ(index.size(), channels.size());
    const std::vector<qsizetype> everyOther{6, 4, 2, 0};
    const QStringList queries{"b",   "B",    "bb",
                              "BBC", "bc",   "ab",
                              "ea",  "5",    "2",
                              " ",   "e ",   "é",
                              "É",   "ą",    QStringLiteral("är"),
                              ".de", "news", "a",
                              "q",   "ądź",  "uncategorised"};
    for (const QString& query : queries) {
        std::vector<qsizetype> expected;
        for (qsizetype at = 0; at < channels.size(); ++at) {
            if (channels[at]->matches(query))
                expected.push_back(at);
        }
        EXPECT_EQ(index.matching(query), expected) << query.toStdString();
        std::vector<qsizetype> expectedAmong;
        for (const qsizetype at : everyOther) {
            if (channels[at]->matches(query))
                expectedAmong.push_back(at);
        }
        EXPECT_EQ(index.matching(query, everyOther), expectedAmong) << query.toStdString();
    }
    EXPECT_EQ(index.matching("", everyOther), everyOther);
    EXPECT_TRUE(ChannelSearchIndex().matching("b").empty());
}
