/*
 * Checks how raw service data becomes records, mostly with tables of inputs and expected results.
 * DanmakuComment::parse is lenient: it insists on four fields, but a number it cannot read becomes
 * 0 and an unknown mode becomes scroll. The two decode() functions are strict: a missing or
 * mistyped required value makes the whole answer fail. An answer keeps the attribute string of a
 * comment undecoded, and parse() splits it afterwards.
 */
#include "danmaku/DanDanCommentsResult.h"
#include "danmaku/DanDanSearchResult.h"
#include "danmaku/DanmakuComment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

// One attribute string and the comment it gives. When kept is false, the fields after it are not
// compared.
struct ParseCase
{
    const char* p;
    bool kept;
    float time;
    ORVXCommentPosition type;
    // Signed 32 bit: 2147483647 is kept, 2147483648 becomes 0. The lowest value is written
    // -2147483647 - 1 because 2147483648 does not fit an int.
    qint32 color;
    const char* sender;
};

// Empty fields are dropped before counting, so "3,,1,255,x" has four and is kept, while "3,1,255"
// is not. Mode 5 is top and 4 is bottom; the others scroll, even " 4" with its space. A number may
// have one leading plus but no spaces or trailing letters. Exponents work for the time alone:
// "1e2" is 100 as a time and 0 as a colour.
TEST(DanmakuComment, ParsesTheAttributeString)
{
    using P = ORVXCommentPosition;
    // clang-format off
    const ParseCase cases[] = {
        {"12.5,1,16777215,abc", true, 12.5f, P::scroll, 16777215, "abc"},
        {"3,5,255,x", true, 3, P::top, 255, "x"},
        {"3,4,255,x", true, 3, P::bottom, 255, "x"},
        {"3,6,255,x", true, 3, P::scroll, 255, "x"},
        {"3,2,255,x", true, 3, P::scroll, 255, "x"},
        {"3, 4,255,x", true, 3, P::scroll, 255, "x"},
        {"3,,1,255,x", true, 3, P::scroll, 255, "x"},
        {",3,1,255,x,", true, 3, P::scroll, 255, "x"},
        {"abc,1,xyz,u", true, 0, P::scroll, 0, "u"},
        {"1,1,4294967295,u", true, 1, P::scroll, 0, "u"},
        {"1,1,2147483647,u", true, 1, P::scroll, 2147483647, "u"},
        {"1,1,2147483648,u", true, 1, P::scroll, 0, "u"},
        {"1,1,-2147483648,u", true, 1, P::scroll, -2147483647 - 1, "u"},
        {"1,1,-1,u", true, 1, P::scroll, -1, "u"},
        {"+1.5,1,+255,u", true, 1.5f, P::scroll, 255, "u"},
        {"+-1,1,+-1,u", true, 0, P::scroll, 0, "u"},
        {"++1,1,++1,u", true, 0, P::scroll, 0, "u"},
        {"+,1,+,u", true, 0, P::scroll, 0, "u"},
        {" 1,1, 1,u", true, 0, P::scroll, 0, "u"},
        {"1.5x,1,12a,u", true, 0, P::scroll, 0, "u"},
        {"-2.25,1,0x10,u", true, -2.25f, P::scroll, 0, "u"},
        {"1e2,1,1e2,u", true, 100, P::scroll, 0, "u"},
        {"3,1,255", false, 0, P::scroll, 0, ""},
        {"3,1,255,x,y", false, 0, P::scroll, 0, ""},
        {"", false, 0, P::scroll, 0, ""},
        {",,,,", false, 0, P::scroll, 0, ""},
    };
    // clang-format on
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.p);
        const std::optional<DanmakuComment> parsed =
            DanmakuComment::parse(DanDanComment{7, QString::fromUtf8(c.p), QStringLiteral("text")});
        // Has to stop the test on a mismatch, as the checks below dereference the optional.
        ASSERT_EQ(parsed.has_value(), c.kept);
        if (!c.kept)
            continue;
        EXPECT_EQ(parsed->time, c.time);
        EXPECT_EQ(parsed->type, c.type);
        EXPECT_EQ(parsed->color, c.color);
        EXPECT_EQ(parsed->sender, QString::fromUtf8(c.sender));
        EXPECT_EQ(parsed->content, "text");
    }
}

// These values are not the mode numbers of the attribute string: bottom is 2 here and 4 there.
TEST(DanmakuComment, PositionConvertsToAndFromItsValue)
{
    EXPECT_EQ(commentPositionFromValue(0), ORVXCommentPosition::scroll);
    EXPECT_EQ(commentPositionFromValue(1), ORVXCommentPosition::top);
    EXPECT_EQ(commentPositionFromValue(2), ORVXCommentPosition::bottom);
    EXPECT_EQ(commentPositionFromValue(3), std::nullopt);
    EXPECT_EQ(commentPositionFromValue(-1), std::nullopt);
    EXPECT_EQ(int(ORVXCommentPosition::bottom), 2);
}

// A null and a missing optional key both decode to nullopt, and the unknown imageUrl is passed
// over.
TEST(DanDanSearchResult, DecodesEveryRecordWithItsOptionalFields)
{
    const auto result = DanDanSearchResult::decode(R"({
        "hasMore": true, "success": true,
        "animes": [
            {"animeId": 11, "animeTitle": "A", "type": "tvseries", "typeDescription": "TV",
             "episodes": [{"episodeId": 110001, "episodeTitle": "第1话"}, {"episodeId": 110002}]},
            {"animeId": 12, "animeTitle": null, "episodes": null, "imageUrl": "x"}
        ]})");
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->hasMore);
    ASSERT_TRUE(result->animes);
    ASSERT_EQ(result->animes->size(), 2);
    const DanDanAnime& first = result->animes->at(0);
    EXPECT_EQ(first.animeId, 11);
    EXPECT_EQ(first.animeTitle, "A");
    EXPECT_EQ(first.type, "tvseries");
    EXPECT_EQ(first.typeDescription, "TV");
    ASSERT_TRUE(first.episodes);
    EXPECT_EQ(*first.episodes,
              (QList<DanDanEpisode>{{110001, QStringLiteral("第1话")}, {110002, std::nullopt}}));
    EXPECT_EQ(result->animes->at(1),
              (DanDanAnime{12, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
}

TEST(DanDanSearchResult, AnyMissingOrMistypedRequiredKeyFailsTheWholeAnswer)
{
    struct Case
    {
        const char* body;
        bool decodes;
    };
    // clang-format off
    const Case cases[] = {
        {R"({"hasMore":false})", true},
        {R"({"hasMore":false,"animes":[]})", true},
        {R"({"animes":[]})", false},
        {R"({"hasMore":null})", false},
        {R"({"hasMore":"false"})", false},
        {R"({"hasMore":0})", false},
        {R"({"hasMore":false,"animes":{}})", false},
        {R"({"hasMore":false,"animes":[1]})", false},
        {R"({"hasMore":false,"animes":[{"animeId":1},{"animeTitle":"no id"}]})", false},
        {R"({"hasMore":false,"animes":[{"animeId":"1"}]})", false},
        {R"({"hasMore":false,"animes":[{"animeId":1.5}]})", false},
        {R"({"hasMore":false,"animes":[{"animeId":1.0}]})", true},
        {R"({"hasMore":false,"animes":[{"animeId":9223372036854775808}]})", false},
        {R"({"hasMore":false,"animes":[{"animeId":-9223372036854775808}]})", true},
        {R"({"hasMore":false,"animes":[{"animeId":1,"animeTitle":5}]})", false},
        {R"({"hasMore":false,"animes":[{"animeId":1,"episodes":[{"episodeTitle":"x"}]}]})", false},
        {R"({"hasMore":false,"animes":[{"animeId":1,"episodes":[{"episodeId":2,"episodeTitle":[]}]}]})", false},
        {"", false},
        {"not json", false},
        {"[]", false},
        {R"({"hasMore":false)", false},
        {"{\"hasMore\":false,\"x\":\"\xff\"}", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(DanDanSearchResult::decode(QByteArrayView(c.body)).has_value(), c.decodes);
    }
}

TEST(DanDanCommentsResult, DecodesCommentsStrictly)
{
    // An empty p is still a valid string here; it is parse() that would drop the comment for
    // lacking four fields.
    const auto result = DanDanCommentsResult::decode(
        R"({"count":2,"comments":[{"cid":1,"p":"1.5,1,255,u","m":"你好"},{"cid":2,"p":"","m":""}]})");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->count, 2);
    EXPECT_EQ(
        result->comments,
        (QList<DanDanComment>{{1, QStringLiteral("1.5,1,255,u"), QStringLiteral("你好")}, {2, {}, {}}}));

    // Null leaves the list unset without failing the answer; count is the required key here.
    const auto nullComments = DanDanCommentsResult::decode(R"({"count":0,"comments":null})");
    ASSERT_TRUE(nullComments);
    EXPECT_FALSE(nullComments->comments);

    // In turn: no count, no p, a number for m, a string for cid, null for p, no body, a cut-off
    // body. A required key may not be null, unlike an optional one.
    for (const char* body : {R"({"comments":[]})", R"({"count":1,"comments":[{"cid":1,"m":"x"}]})",
                             R"({"count":1,"comments":[{"cid":1,"p":"1,1,1,u","m":2}]})",
                             R"({"count":1,"comments":[{"cid":"1","p":"1,1,1,u","m":"x"}]})",
                             R"({"count":1,"comments":[{"cid":1,"p":null,"m":"x"}]})", "", "{"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(DanDanCommentsResult::decode(QByteArrayView(body)));
    }
}

} // namespace
} // namespace orvane
