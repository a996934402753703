// The fast answer reader against the tree reader it replaces on the way in: for every answer,
// recorded or broken, the caller must get the same record or the same error text.

#include "../model/ServerFixtures.h"
#include "WrongTypeVariants.h"

#include "core/registry/JsonErrorText.h"
#include "core/registry/JsonText.h"
#include "model/ORVXEmbyAlbumModel.h"
#include "model/ORVXEmbyMediaModel.h"
#include "model/ORVXEmbyPageable.h"
#include "model/ORVXEmbySiteModel.h"
#include "model/ORVXEmbyUserData.h"
#include "restiva/RestivaError.h"
#include "restiva/ResultDecoder.h"
#include "server/ORVXEmbyPlaybackModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace orvane;
using namespace orvane::test;

namespace {

using Json = nlohmann::ordered_json;

// What a caller sees of one decode: the record as its stored JSON, or the error text.
struct ReaderOutcome
{
    std::optional<std::string> record;
    QString error;

    bool operator==(const ReaderOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ReaderOutcome& outcome)
{
    if (outcome.record)
        return out << "record " << *outcome.record;
    return out << "error " << outcome.error.toStdString();
}

// The reader every answer went through before: a tree, then the record's from_json.
template <typename T>
ReaderOutcome treeDecode(const QByteArray& bytes)
{
    try {
        return {Json(orvane::parseJson<Json>(bytes).get<T>()).dump(), {}};
    } catch (const std::exception& error) {
        return {std::nullopt, jsonErrorText(error)};
    }
}

// What the client decodes an answer with now.
template <typename T>
ReaderOutcome clientDecode(const QByteArray& bytes)
{
    try {
        return {Json(decodeJson<T>(bytes)).dump(), {}};
    } catch (const RestivaError& error) {
        EXPECT_EQ(error.code(), RestivaError::Code::DecodingFailed);
        return {std::nullopt, error.detail()};
    }
}

template <typename T>
bool readsFast(const QByteArray& bytes)
{
    return readAnswer(bytes, std::type_identity<T>{}).has_value();
}

// One kind of answer, its readers with the type erased.
struct AnswerKind
{
    const char* name;
    std::function<ReaderOutcome(const QByteArray&)> tree;
    std::function<ReaderOutcome(const QByteArray&)> client;
    std::function<bool(const QByteArray&)> fast;
};

template <typename T>
AnswerKind kind(const char* name)
{
    return {name, treeDecode<T>, clientDecode<T>, readsFast<T>};
}

const AnswerKind kItemPage = kind<ORVXEmbyPageable<ORVXEmbyMediaModel>>("item page");
const AnswerKind kItemList = kind<QList<ORVXEmbyMediaModel>>("item list");
const AnswerKind kLibraries = kind<ORVXEmbyPageable<ORVXEmbyAlbumModel>>("libraries");
const AnswerKind kSignIn = kind<ORVXEmbySiteModel>("sign-in");
const AnswerKind kUserData = kind<ORVXEmbyUserData>("user data");
const AnswerKind kPlaybackAnswer = kind<ORVXEmbyPlaybackModel>("playback information");

struct Fixture
{
    const char* file;
    const AnswerKind* kind;
};

// Every recorded answer of both server kinds.
const Fixture kFixtures[] = {
    {"emby-items.json", &kItemPage},
    {"jellyfin-items.json", &kItemPage},
    {"emby-library.json", &kItemPage},
    {"jellyfin-library.json", &kItemPage},
    {"emby-latest.json", &kItemList},
    {"jellyfin-latest.json", &kItemList},
    {"emby-views.json", &kLibraries},
    {"jellyfin-views.json", &kLibraries},
    {"emby-sign-in.json", &kSignIn},
    {"jellyfin-sign-in.json", &kSignIn},
    {"user-data.json", &kUserData},
    {"emby-playback.json", &kPlaybackAnswer},
    {"emby47-playback.json", &kPlaybackAnswer},
    {"jellyfin-playback.json", &kPlaybackAnswer},
    {"jellyfin-playback-transcode.json", &kPlaybackAnswer},
};

void expectSameAsTree(const AnswerKind& kind, const QByteArray& bytes, const std::string& what)
{
    EXPECT_EQ(kind.client(bytes), kind.tree(bytes)) << kind.name << ": " << what;
}

} // namespace

TEST(ServerAnswerReader, EveryRecordedAnswerReadsFastAndAsTheTreeReadsIt)
{
    for (const Fixture& fixture : kFixtures) {
        const QByteArray bytes = serverFixture(fixture.file);
        EXPECT_TRUE(fixture.kind->fast(bytes)) << fixture.file << " fell back to the tree reader";
        const ReaderOutcome outcome = fixture.kind->client(bytes);
        EXPECT_TRUE(outcome.record) << fixture.file << ": " << outcome.error.toStdString();
        expectSameAsTree(*fixture.kind, bytes, fixture.file);
    }
}

TEST(ServerAnswerReader, AnswerCutAnywhereGivesTheTreeReadersError)
{
    for (const Fixture& fixture : kFixtures) {
        const QByteArray bytes = serverFixture(fixture.file);
        for (qsizetype length = 0; length < bytes.size(); ++length) {
            // A copy of its own: a cut view of the whole would have the padding for free.
            const QByteArray cut(bytes.constData(), length);
            expectSameAsTree(*fixture.kind, cut,
                             std::string(fixture.file) + " cut at " + std::to_string(length));
        }
    }
}

TEST(ServerAnswerReader, WrongTypeAtEveryLevelReadsAsTheTreeReadsIt)
{
    for (const Fixture& fixture : kFixtures) {
        const QByteArray bytes = serverFixture(fixture.file);
        forEachWrongTypeVariant(orvane::parseJson<Json>(bytes), [&](const std::string& text) {
            expectSameAsTree(*fixture.kind, QByteArray::fromStdString(text), text);
        });
    }
}

TEST(ServerAnswerReader, MalformedAndUnusualAnswers)
{
    struct Case
    {
        const char* what;
        const AnswerKind* kind;
        std::string body;
    };
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    const Case cases[] = {
        {"empty", &kUserData, ""},
        {"whitespace only", &kUserData, "  \n"},
        {"not an object", &kUserData, "[]"},
        {"a bare string", &kUserData, R"("Played")"},
        {"text after the answer", &kUserData, R"({"Played":true} {})"},
        {"garbage after the answer", &kUserData, R"({"Played":true}x)"},
        {"trailing comma", &kUserData, R"({"Played":true,})"},
        {"missing colon", &kUserData, R"({"Played" true})"},
        {"broken literal in an ignored member", &kUserData, R"({"Key":tru,"Played":true})"},
        {"broken number in an ignored member", &kUserData, R"({"Key":[1,-],"Played":true})"},
        {"broken escape in an ignored key", &kUserData, R"({"K\x":1,"Played":true})"},
        {"null spelled wrong", &kUserData, R"({"Played":nul})"},
        {"huge integer in a counted member", &kUserData, R"({"PlayCount":123456789012345678901234567890})"},
        {"integer just past 64 bits", &kUserData, R"({"PlayCount":9223372036854775808})"},
        {"huge integer in an ignored member", &kUserData, R"({"Rank":123456789012345678901234567890})"},
        {"number beyond the double range", &kUserData, R"({"PlayedPercentage":1e400})"},
        {"number beyond the float range", &kItemList, R"([{"CommunityRating":1e39}])"},
        {"whole number written with a fraction", &kItemList, R"([{"ProductionYear":2019.0}])"},
        {"fraction in a whole-number member", &kItemList, R"([{"ProductionYear":2019.5}])"},
        {"deep nesting in an ignored member", &kUserData, R"({"Deep":)" + deep + R"(,"Played":true})"},
        {"deep nesting as the answer", &kItemList, deep},
        {"invalid UTF-8 in a text", &kItemList, "[{\"Name\":\"caf\xc3\"}]"},
        {"invalid UTF-8 in an ignored text", &kItemList, "[{\"Etag\":\"\xff\xfe\",\"Name\":\"x\"}]"},
        {"raw control character in a text", &kItemList, "[{\"Name\":\"a\tb\"}]"},
        {"lone surrogate escape", &kItemList, R"([{"Name":"\ud800"}])"},
        {"escaped key", &kItemList, R"([{"N\u0061me":"Escaped"}])"},
        {"NUL escape in a text", &kItemList, R"([{"Name":"a\u0000b"}])"},
        {"escaped quote and backslash in texts", &kItemList,
         R"([{"Name":"say \"hi\"","Overview":"ends \\"}])"},
        {"escaped quote in a key", &kItemList, R"([{"N\"ame":"x","Name":"y"}])"},
        // Keys are searched for their end eight bytes at a time: an escape or quote in a later
        // word, one on a word's last byte, and bytes with the high bit set before the end.
        {"escape in a long key", &kItemList, R"([{"PremiereDat\u0065":"2019","SeriesName\u0022x":"y"}])"},
        {"escape on a key's eighth byte", &kItemList, R"([{"Overvie\u0077":"o","Productio\"nYear":1}])"},
        {"key of exactly eight and sixteen bytes", &kItemList,
         R"([{"Overview":"o","SeasonId":"s","ParentLogoItemId":"p"}])"},
        {"non-ASCII bytes in keys", &kItemList,
         "[{\"N\xc3\xa4me\":\"x\",\"\xe2\x82\xac\":1,\"Name\":\"y\"}]"},
        {"empty texts", &kItemList, R"([{"Name":"","Id":"","Genres":[""]}])"},
        {"space around keys and texts", &kItemList, "[ { \"Name\" :\t\"a\" \n, \"Id\"\r\n: \"1\" } ]"},
        {"byte-order mark", &kUserData, "\xef\xbb\xbf{\"Played\":true}"},
        {"duplicate key, last one wins", &kUserData, R"({"Played":true,"Played":false})"},
        {"duplicate key, wrong type first", &kUserData, R"({"Played":1,"Played":true})"},
        {"duplicate key, null last", &kItemList, R"([{"Name":"a","Name":null}])"},
        {"wrongly typed list element", &kItemList, R"([{"Genres":["Drama",4]}])"},
        {"stored-only member", &kItemList, R"([{"Image":{"primary":"http://x/p.jpg"}}])"},
        {"stored-only member of the wrong type", &kItemList, R"([{"Image":"p.jpg"}])"},
        {"sign-in with a stored server record", &kSignIn,
         R"({"AccessToken":"t0k3n","Server":{"remark":"","protocol":"http","host":"h","port":80,"path":""}})"},
        {"sign-in with an incomplete server record", &kSignIn, R"({"AccessToken":"t0k3n","Server":{}})"},
        {"page whose count is text", &kItemPage, R"({"Items":[],"TotalRecordCount":"5"})"},
        {"page without items", &kLibraries, R"({"TotalRecordCount":0})"},
        {"stream index null", &kPlaybackAnswer, R"({"MediaSources":[{"MediaStreams":[{"Index":null}]}]})"},
        {"stream flag of the wrong type", &kPlaybackAnswer,
         R"({"MediaSources":[{"MediaStreams":[{"IsDefault":"yes"}]}]})"},
    };
    for (const Case& row : cases)
        expectSameAsTree(*row.kind, QByteArray::fromStdString(row.body), row.what);
}

// The members whose default the screens rely on, read from answers that leave them out or
// send null.
TEST(ServerAnswerReader, DefaultsOfMissingAndNullMembers)
{
    const auto userData = [](const char* json) { return decodeJson<ORVXEmbyUserData>(json); };
    for (const char* json : {R"({})", R"({"Played":null,"IsFavorite":null})"}) {
        const ORVXEmbyUserData read = userData(json);
        EXPECT_FALSE(read.played) << json;
        EXPECT_FALSE(read.isFavorite) << json;
        EXPECT_EQ(read.playbackPositionTicks, std::nullopt) << json;
        EXPECT_EQ(read.PlaybackPositionTicks(), 0) << json;
    }

    const auto items =
        decodeJson<QList<ORVXEmbyMediaModel>>(R"([{"Id":"1"},{"Id":"2","ProductionYear":null}])");
    ASSERT_EQ(items.size(), 2);
    for (const ORVXEmbyMediaModel& item : items) {
        // A decoded item without numbers holds nothing, not the new record's -1.
        EXPECT_EQ(item.productionYear, std::nullopt);
        EXPECT_EQ(item.indexNumber, std::nullopt);
        EXPECT_EQ(item.parentIndexNumber, std::nullopt);
        EXPECT_EQ(item.getProductionYear(), -1);
    }

    const auto playback = decodeJson<ORVXEmbyPlaybackModel>(R"({"MediaSources":[{"MediaStreams":[{}]}]})");
    ASSERT_TRUE(playback.mediaSources && playback.mediaSources->size() == 1);
    const ORVXEmbyMediaSource& source = playback.mediaSources->first();
    // Left out, the texts are nothing rather than the new record's empty texts.
    EXPECT_EQ(source.ID, std::nullopt);
    EXPECT_EQ(source.container, std::nullopt);
    EXPECT_EQ(source.directStreamUrl, std::nullopt);
    EXPECT_EQ(source.supportsDirectPlay, std::nullopt);
    ASSERT_TRUE(source.mediaStreams && source.mediaStreams->size() == 1);
    EXPECT_EQ(source.mediaStreams->first().index, 0);
    EXPECT_FALSE(source.mediaStreams->first().isHearingImpaired);
}

// The network layer leaves room past the end of an answer; one read in place must not look
// at what lies there.
TEST(ServerAnswerReader, PaddedBufferIsReadOnlyUpToItsEnd)
{
    QByteArray bytes(R"({"Played":true}   ,"IsFavorite":true})");
    const qsizetype end = bytes.indexOf('}') + 1;
    bytes.reserve(bytes.size() + kAnswerPadding);
    bytes.resize(end);
    const auto read = readAnswer(bytes, std::type_identity<ORVXEmbyUserData>{});
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->played);
    EXPECT_FALSE(read->isFavorite);
}

// Each thread reads with a parser it keeps between answers: answers read one after another,
// a large one among them, and answers read on several threads at once must each come out as
// the tree reads them.
TEST(ServerAnswerReader, AnswersReadInTurnAndOnSeveralThreadsAtOnce)
{
    // A page past the size whose buffers a thread keeps, so that they are released after it.
    Json items = Json::array();
    const QByteArray latest = serverFixture("emby-latest.json");
    const Json item = orvane::parseJson<Json>(latest).at(0);
    const std::size_t itemSize = item.dump().size() + 1;
    for (std::size_t size = 0; size < 5u << 20; size += itemSize)
        items.push_back(item);
    const QByteArray large = QByteArray::fromStdString(items.dump());

    std::vector<std::pair<const AnswerKind*, QByteArray>> answers;
    for (const Fixture& fixture : kFixtures)
        answers.emplace_back(fixture.kind, serverFixture(fixture.file));
    std::vector<ReaderOutcome> expected;
    for (const auto& [kind, bytes] : answers)
        expected.push_back(kind->tree(bytes));
    const auto readAll = [&](std::vector<std::string>& failures) {
        for (int pass = 0; pass < 3; ++pass) {
            for (std::size_t i = 0; i < answers.size(); ++i) {
                if (answers[i].first->client(answers[i].second) != expected[i])
                    failures.push_back(std::string(answers[i].first->name) + " #" + std::to_string(i));
            }
        }
    };

    // In turn, with the large page between the others.
    std::vector<std::string> inTurn;
    readAll(inTurn);
    EXPECT_EQ(kItemList.client(large), kItemList.tree(large));
    readAll(inTurn);
    EXPECT_EQ(inTurn, std::vector<std::string>{});

    std::vector<std::vector<std::string>> failures(4);
    std::vector<std::thread> threads;
    for (auto& threadFailures : failures)
        threads.emplace_back([&readAll, &threadFailures] { readAll(threadFailures); });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& threadFailures : failures)
        EXPECT_EQ(threadFailures, std::vector<std::string>{});
}

// People's ids and picture tags are shared only while a page's people turn out to repeat: a
// page whose first few hundred people are all new and whose later ones recur reads as the tree
// reads it either way, and its texts (shared ones too) outlive the next answer the thread reads.
TEST(ServerAnswerReader, PeopleWhoNeverRepeatAndPeopleWhoDo)
{
    const auto page = [](int newPeople, int recurring) {
        Json items = Json::array();
        for (int i = 0; i < newPeople + recurring; ++i) {
            const int who = i < newPeople ? 100000 + i : i % 5;
            Json person = {{"Name", "Person " + std::to_string(who % 40)},
                           {"Id", "p" + std::to_string(who)},
                           {"Type", "Actor"},
                           {"PrimaryImageTag", "t" + std::to_string(who) + (who % 7 ? "" : "é")}};
            items.push_back({{"Id", std::to_string(i)}, {"Type", "Movie"}, {"People", {person, person}}});
        }
        return QByteArray::fromStdString(Json{{"Items", items}, {"TotalRecordCount", items.size()}}.dump());
    };
    using Page = ORVXEmbyPageable<ORVXEmbyMediaModel>;
    const QByteArray mixed = page(600, 600);
    const QByteArray recurringOnly = page(0, 300);
    ASSERT_TRUE(kItemPage.fast(mixed));
    ASSERT_TRUE(kItemPage.fast(recurringOnly));

    // Both kept while the thread reads the second with the texts the first was read with.
    const Page first = decodeJson<Page>(mixed);
    const Page second = decodeJson<Page>(recurringOnly);
    EXPECT_EQ(Json(first).dump(), treeDecode<Page>(mixed).record);
    EXPECT_EQ(Json(second).dump(), treeDecode<Page>(recurringOnly).record);
}
