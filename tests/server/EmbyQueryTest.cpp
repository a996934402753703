/*
 * Pins the request records to their exact JSON text, then reads that text back and encodes it
 * again to show that nothing is lost on the way. A record becomes a QueryCase, whose two closures
 * hide the record's type so that one table and one loop can serve many types. Whole strings are
 * compared, so key order, default values and left-out optional members all count. The later tests
 * cover reading with missing, null or wrongly typed keys, and the lookup of wire keys by name.
 */
#include "core/registry/JsonText.h"
#include "server/EmbyApiDef.h"

#include "model/ModelJson.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace orvane;
using namespace orvane::EmbyApiDef;

namespace {

// The resume and listing rows share this list. Its order matters as much as its names, because it
// is pasted into an expected text that is compared character by character.
const std::string kListing = "BasicSyncInfo,People,Genres,CanDelete,Container,PrimaryImageAspectRatio,"
                             "ProductionYear,Status,EndDate,Overview,CommunityRating";
// The names of kListing without Overview, in the same order; only the search row expects it.
const std::string kSearch = "BasicSyncInfo,People,Genres,CanDelete,Container,PrimaryImageAspectRatio,"
                            "ProductionYear,Status,EndDate,CommunityRating";
// Adds SortName, Prefix and DateCreated to the names in kListing and moves Overview forward.
const std::string kDetail = "BasicSyncInfo,People,Genres,SortName,Overview,CanDelete,Container,"
                            "PrimaryImageAspectRatio,Prefix,DateCreated,ProductionYear,Status,EndDate,"
                            "CommunityRating";
// The names of kDetail plus ProviderIds, with CommunityRating moved up behind it, so it cannot be
// built by appending to kDetail.
const std::string kRecommendation =
    "BasicSyncInfo,People,Genres,SortName,Overview,ProviderIds,CommunityRating,"
    "CanDelete,Container,PrimaryImageAspectRatio,Prefix,DateCreated,"
    "ProductionYear,Status,EndDate";

template <typename T>
std::string encoded(const T& value)
{
    // dump() without an indent writes one compact line and leaves non-ASCII characters as UTF-8;
    // the expected texts rely on both.
    return modeljson::record(value).dump();
}

// Writes the value, reads the text into a new T and writes that. A member that is written but not
// read falls back to its default, so only a row with another value reveals it: StartIndex "100"
// would come back as "0".
template <typename T>
std::string roundTrip(const T& value)
{
    // The parsed expression depends on T, so get needs the template keyword to be taken as a
    // member template.
    return encoded(orvane::parseJson<OrderedJson>(encoded(value)).template get<T>());
}

// One row of the table. The std::function members erase the record type, which lets
// GetResumeParams and LoginParams sit in the same array.
struct QueryCase
{
    const char* what;
    std::function<std::string()> encode;
    std::function<std::string()> readBack;
    // Expected from both encode and readBack, so a record has one correct text whether it was
    // built or read.
    std::string json;
};

// Both closures capture their own copy of the record, so a row does not depend on the variable it
// was made from.
template <typename T>
QueryCase queryCase(const char* what, T value, std::string json)
{
    return {what, [value] { return encoded(value); }, [value] { return roundTrip(value); }, std::move(json)};
}

} // namespace

TEST(EmbyQuery, DefaultsAndOptionalMembersEncodeExactly)
{
    // StartIndex already has the default "0", so setting it changes the value but not its place.
    // ParentId and Filters have no default and appear only once set; PersonIds, left unset, writes
    // no key between them.
    GetMediasParams filtered;
    filtered.parentId = QStringLiteral("lib1");
    filtered.filters = QStringLiteral("IsFavorite");
    filtered.startIndex = QStringLiteral("100");
    // Unlike a listing, an episodes query has no default page: StartIndex and Limit are absent
    // from the plain row and follow Fields here.
    GetEpisodesParams episodesPage(QStringLiteral("s1"));
    episodesPage.startIndex = QStringLiteral("200");
    episodesPage.limit = QStringLiteral("100");
    GetMediaPlaybackParams capped(QStringLiteral("u1"));
    capped.maxStreamingBitrate = QStringLiteral("140000000");

    // Numbers and booleans are expected as JSON strings, such as "Limit":"50" and
    // "Recursive":"true". A record with no member set must give {} and not null, and the quotes in
    // the search term must be escaped.
    const QueryCase cases[] = {
        queryCase(
            "resume", GetResumeParams{},
            R"({"Recursive":"true","Fields":")" + kListing +
                R"(","ImageTypeLimit":"1","EnableImageTypes":"Primary,Backdrop,Thumb","MediaTypes":"Video","Limit":"50"})"),
        queryCase(
            "listing with defaults only", GetMediasParams{},
            R"({"Recursive":"true","Fields":")" + kListing +
                R"(","ImageTypeLimit":"1","EnableImageTypes":"Primary,Backdrop,Thumb","Limit":"100",)"
                R"("SortBy":"SortName","SortOrder":"Ascending","IncludeItemTypes":"Series,Movie,MusicAlbum","StartIndex":"0"})"),
        queryCase(
            "listing of a library", filtered,
            R"({"Recursive":"true","Fields":")" + kListing +
                R"(","ImageTypeLimit":"1","EnableImageTypes":"Primary,Backdrop,Thumb","Limit":"100",)"
                R"("SortBy":"SortName","SortOrder":"Ascending","IncludeItemTypes":"Series,Movie,MusicAlbum",)"
                R"("StartIndex":"100","ParentId":"lib1","Filters":"IsFavorite"})"),
        queryCase(
            "search", SearchMediaParams(QStringLiteral("blue \"sky\"")),
            R"({"SortBy":"SortName","SortOrder":"Ascending","Fields":")" + kSearch +
                R"(","StartIndex":"0","EnableImageTypes":"Primary,Backdrop,Thumb","ImageTypeLimit":"1",)"
                R"("Recursive":"true","SearchTerm":"blue \"sky\"","GroupProgramsBySeries":"true","Limit":"50"})"),
        queryCase("latest of a library", GetAlbumLatestMediasParams(QStringLiteral("lib2")),
                  R"({"ParentId":"lib2","Limit":"16","Recursive":"true","Fields":")" + kDetail + R"("})"),
        queryCase("recommendations", GetRecommendationsParams{},
                  R"({"SortBy":"IsFavoriteOrLiked,Random","IncludeItemTypes":"Movie,Series","Limit":"16",)"
                  R"("Recursive":"true","ImageTypeLimit":"0","Fields":")" +
                      kRecommendation + R"("})"),
        queryCase("episodes", GetEpisodesParams(QStringLiteral("s1")),
                  R"({"SeasonId":"s1","Fields":")" + kDetail + R"("})"),
        queryCase("one page of episodes", episodesPage,
                  R"({"SeasonId":"s1","Fields":")" + kDetail + R"(","StartIndex":"200","Limit":"100"})"),
        queryCase("seasons", GetSeasonsParams(QStringLiteral("u1")),
                  R"({"UserId":"u1","Fields":")" + kDetail + R"("})"),
        queryCase(
            "similar", GetSimilarMediasParams(QStringLiteral("u1")),
            R"({"UserId":"u1","Limit":"16","IncludeItemTypes":"Movie,Series,Episode,Video","Fields":")" +
                kDetail + R"("})"),
        queryCase("libraries", GetAlbumsParams{}, "{}"),
        queryCase("libraries without outside content", GetAlbumsParams{QStringLiteral("false")},
                  R"({"IncludeExternalContent":"false"})"),
        queryCase(
            "playback information", GetMediaPlaybackParams(QStringLiteral("u1")),
            R"({"UserId":"u1","StartTimeTicks":"0","IsPlayback":"false","AutoOpenLiveStream":"false"})"),
        queryCase("playback information with a bitrate cap", capped,
                  R"({"UserId":"u1","StartTimeTicks":"0","IsPlayback":"false","AutoOpenLiveStream":"false",)"
                  R"("MaxStreamingBitrate":"140000000"})"),
        queryCase("sign-in body", LoginParams{QStringLiteral("ann"), QStringLiteral("pä$s")},
                  R"({"Username":"ann","Pw":"pä$s"})"),
    };
    // A mismatch in encode points at writing; one in readBack alone points at reading.
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.encode(), c.json);
        EXPECT_EQ(c.readBack(), c.json);
    }
}

// A default in the record does not excuse a missing key: GetSeasonsParams fills Fields itself when
// constructed, yet reading an object that has only UserId must throw.
TEST(EmbyQuery, ReadingRequiresEveryNonOptionalKey)
{
    EXPECT_THROW(orvane::parseJson<OrderedJson>(R"({"UserId":"u"})").get<GetSeasonsParams>(),
                 nlohmann::json::exception);
    // The key is present here, but null does not count as text for a member that is not optional.
    EXPECT_THROW(orvane::parseJson<OrderedJson>(R"({"Username":"a","Pw":null})").get<LoginParams>(),
                 nlohmann::json::exception);
    // A number is refused too, not turned into the text "1".
    EXPECT_THROW(orvane::parseJson<OrderedJson>(R"({"Username":"a","Pw":1})").get<LoginParams>(),
                 nlohmann::json::exception);

    // StartTimeTicks and IsPlayback differ from their defaults "0" and "false", so the values must
    // come from the input. The unknown key Reqformat is skipped without an error.
    const auto playback =
        orvane::parseJson<OrderedJson>(R"({"UserId":"u","StartTimeTicks":"5","IsPlayback":"true",)"
                                       R"("AutoOpenLiveStream":"false","Reqformat":"json"})")
            .get<GetMediaPlaybackParams>();
    EXPECT_EQ(playback.startTimeTicks, QStringLiteral("5"));
    // An optional member whose key is absent stays empty instead of making the read fail.
    EXPECT_FALSE(playback.maxStreamingBitrate);
}

// The wire keys of a record are its members' names, in order; a lookup matches them exactly.
TEST(EmbyQuery, WireKeysNameTheMembersExactly)
{
    // The list comes from the type and not from a value, so it also names optional members that a
    // default listing leaves out, such as MediaTypes and PersonIds.
    EXPECT_EQ(wireKeys<GetMediasParams>(),
              QStringList({"Recursive", "Fields", "ImageTypeLimit", "EnableImageTypes", "MediaTypes", "Limit",
                           "SortBy", "SortOrder", "IncludeItemTypes", "StartIndex", "ParentId", "PersonIds",
                           "Filters"}));
    EXPECT_EQ(wireKeys<LoginParams>(), QStringList({"Username", "Pw"}));

    // A match returns the key and a miss returns nullopt, so a caller can tell an unknown name
    // from a known one.
    EXPECT_EQ(wireKey<GetMediaPlaybackParams>(u"IsPlayback"), "IsPlayback");
    EXPECT_EQ(wireKey<GetMediaPlaybackParams>(u"isplayback"), std::nullopt);
    // A name neither server reads is not sent.
    EXPECT_EQ(wireKey<GetMediaPlaybackParams>(u"Reqformat"), std::nullopt);
    EXPECT_EQ(wireKey<SearchMediaParams>(u"SearchTerm"), "SearchTerm");
    // The lookup is per record: GetSeasonsParams has a UserId, GetEpisodesParams does not.
    EXPECT_EQ(wireKey<GetEpisodesParams>(u"UserId"), std::nullopt);
    EXPECT_EQ(wireKey<GetSeasonsParams>(u""), std::nullopt);
}
