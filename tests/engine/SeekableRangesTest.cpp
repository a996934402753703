// Seekable ranges from "demuxer-cache-state" nodes built by hand, including malformed ones.
#include "engine/MPVNode.h"
#include "engine/ORVXMPVHelper.h"
#include "engine/PlayerTrackModel.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// An invalid QVariant leaves its key out of the map, which is how the cases build a range without
// an end.
QVariantMap range(const QVariant& start, const QVariant& end)
{
    QVariantMap map;
    if (start.isValid())
        map.insert("start", start);
    if (end.isValid())
        map.insert("end", end);
    return map;
}

} // namespace

// Malformed input still gives a result. A bound that is missing or is not a double reads as 0, so
// an integer start of 3 with an end of 9.0 gives {0, 9}. An element that is no map is not skipped
// but counts as {0, 0}.
TEST(SeekableRangesTest, ParsedFromCacheState)
{
    struct Case
    {
        const char* name;
        QVariant state;
        ORVXSeekableRangeList expected;
    };
    const QList<Case> cases = {
        {"two ranges",
         QVariantMap{{"bof-cached", true},
                     {"seekable-ranges", QVariantList{range(0.0, 12.5), range(30.0, 41.25)}},
                     {"total-bytes", 1000}},
         {{0, 12.5}, {30, 41.25}}},
        {"no key", QVariantMap{{"total-bytes", 1000}}, {}},
        {"empty array", QVariantMap{{"seekable-ranges", QVariantList{}}}, {}},
        {"not an array", QVariantMap{{"seekable-ranges", "0-10"}}, {}},
        {"range without end", QVariantMap{{"seekable-ranges", QVariantList{range(4.0, {})}}}, {{4, 0}}},
        {"integer bounds are not seconds",
         QVariantMap{{"seekable-ranges", QVariantList{range(qint64(3), 9.0)}}},
         {{0, 9}}},
        {"element that is no map", QVariantMap{{"seekable-ranges", QVariantList{1.5}}}, {{0, 0}}},
        {"not a map", QVariantList{range(1.0, 2.0)}, {}},
    };
    for (const Case& test : cases) {
        MPVNode node(test.state);
        EXPECT_EQ(ORVXMPVHelper::getSeekableRanges(node.node()), test.expected) << test.name;
    }
    // A null node is valid input and means no ranges.
    EXPECT_TRUE(ORVXMPVHelper::getSeekableRanges(nullptr).isEmpty());
}

TEST(SeekableRangesTest, FirstArrayNamedSeekableRangesWins)
{
    // Duplicate keys cannot come from a QVariantMap: build the map by hand.
    MPVNode first(QVariantList{range(1.0, 2.0)});
    MPVNode second(QVariantList{range(5.0, 6.0)});
    mpv_node notArray{};
    notArray.format = MPV_FORMAT_STRING;
    notArray.u.string = const_cast<char*>("x");
    // These are shallow copies that still point to the lists of first and second, so both must
    // stay in scope until the call below is done.
    mpv_node values[] = {notArray, *first.node(), *second.node()};
    char* keys[] = {const_cast<char*>("seekable-ranges"), const_cast<char*>("seekable-ranges"),
                    const_cast<char*>("seekable-ranges")};
    // Values and keys are parallel arrays of three entries, all under the same key.
    mpv_node_list list{3, values, keys};
    mpv_node map{};
    map.format = MPV_FORMAT_NODE_MAP;
    map.u.list = &list;
    // The string entry is passed over, the array with {1, 2} is taken, and the later one with {5,
    // 6} is ignored.
    EXPECT_EQ(ORVXMPVHelper::getSeekableRanges(&map), (ORVXSeekableRangeList{{1, 2}}));
}

TEST(SeekableRangesTest, TextForms)
{
    // Two decimals are printed. The double nearest to 1.005 lies slightly below it, so it rounds
    // to 1.00 and not to 1.01.
    EXPECT_EQ((ORVXSeekableRangeModel{1.005, 20}).description(), "1.00-20.00");
    PlayerTrackModel track;
    track.ID = "2";
    track.lang = "jpn";
    track.title = "Japanese";
    EXPECT_EQ(track.description(), "2 jpn Japanese");
}
