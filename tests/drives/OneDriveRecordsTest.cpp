/*
 * Pins down how OneDrive's token and file records are read from JSON and written back: which
 * members are required, which may be absent and which are dropped. The tests pass JSON text
 * through decode(), which turns a parse or conversion error into an empty optional, so a rejected
 * reply is checked as a plain false. No server or event loop is involved.
 */
#include "drives/OneDriveAuth.h"
#include "drives/OneDriveFileItem.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace orvane;
using Json = nlohmann::ordered_json;

namespace {

const char* const tokenReply =
    R"({"token_type":"Bearer","scope":"Files.Read offline_access","expires_in":3600,
"ext_expires_in":3600,"access_token":"AT-1","refresh_token":"RT-1","expires_at":1700003600})";

// Only the JSON library's own exceptions count as a rejected reply; any other exception escapes
// and fails the test.
template <typename T>
std::optional<T> decode(const std::string& text)
{
    try {
        return Json::parse(text).get<T>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace

TEST(OneDriveAuthRecord, NeedsAllSevenMembers)
{
    const std::optional<OneDriveAuth> auth = decode<OneDriveAuth>(tokenReply);
    ASSERT_TRUE(auth);
    EXPECT_EQ(auth->token_type, "Bearer");
    EXPECT_EQ(auth->access_token, "AT-1");
    EXPECT_EQ(auth->expires_at, 1700003600);

    // Each round parses a fresh copy and drops one key, so a failure to decode can only come from
    // that key's absence.
    for (const char* key : {"refresh_token", "scope", "ext_expires_in", "token_type", "expires_in",
                            "access_token", "expires_at"}) {
        Json without = Json::parse(tokenReply);
        without.erase(key);
        EXPECT_FALSE(decode<OneDriveAuth>(without.dump())) << "without " << key;
    }
    // A number sent as a string is rejected, not converted.
    Json textual = Json::parse(tokenReply);
    textual["expires_in"] = "3600";
    EXPECT_FALSE(decode<OneDriveAuth>(textual.dump()));
}

TEST(OneDriveAuthRecord, WritesItsOwnMembersAndReadsBackEqual)
{
    Json extended = Json::parse(tokenReply);
    extended["id_token"] = "ignored";
    const std::optional<OneDriveAuth> auth = decode<OneDriveAuth>(extended.dump());
    ASSERT_TRUE(auth);
    const Json written = *auth;
    EXPECT_FALSE(written.contains("id_token"));
    // The ordered JSON type keeps insertion order, so this text also fixes the order in which
    // members are written. It differs from the order in tokenReply, which shows that the input's
    // order is not carried over.
    EXPECT_EQ(written.dump(),
              R"({"refresh_token":"RT-1","scope":"Files.Read offline_access","ext_expires_in":3600,)"
              R"("token_type":"Bearer","expires_in":3600,"access_token":"AT-1","expires_at":1700003600})");
    EXPECT_EQ(written.get<OneDriveAuth>(), *auth);
}

TEST(OneDriveAuthRecord, ExpiryIsTruncatedFromTheClock)
{
    // 900 ms past the second must not round up: 1'700'000'000 + 3600 gives 1'700'003'600. The next
    // full second moves the result by exactly one.
    const QDateTime handled = QDateTime::fromMSecsSinceEpoch(1'700'000'000'900, Qt::UTC);
    EXPECT_EQ(OneDriveAuth::expiresAt(3600, [&] { return handled; }), 1'700'003'600);
    const QDateTime wholeSecond = QDateTime::fromMSecsSinceEpoch(1'700'000'001'000, Qt::UTC);
    EXPECT_EQ(OneDriveAuth::expiresAt(3600, [&] { return wholeSecond; }), 1'700'003'601);
}

TEST(OneDriveItemRecords, ReadListingPages)
{
    struct Case
    {
        const char* name;
        const char* page;
        std::optional<qsizetype> items; // nothing: the page fails
    };
    // The first two entries are decoded again by index further down, so keep them in place. An
    // error object still decodes, as a page without a value list, and is counted as 0 items; a
    // caller cannot tell a failed listing by decoding alone.
    const Case cases[] = {
        {"folder without cTag",
         R"({"value":[{"id":"1","name":"Films","size":0,"folder":{"childCount":0},"webUrl":"w","eTag":"e"}]})",
         1},
        {"file with everything",
         R"({"value":[{"id":"2","name":"a.mkv","size":9,"webUrl":"w","eTag":"e","cTag":"c",)"
         R"("@microsoft.graph.downloadUrl":"https://dl/a","path":"/ignored"}]})",
         1},
        {"download address null",
         R"({"value":[{"id":"2","name":"a","size":9,"@microsoft.graph.downloadUrl":null}]})", 1},
        {"folder without childCount", R"({"value":[{"id":"1","name":"F","size":0,"folder":{}}]})",
         std::nullopt},
        {"item without size", R"({"value":[{"id":"1","name":"F"}]})", std::nullopt},
        {"error object", R"({"error":{"code":"InvalidAuthenticationToken","message":"expired"}})", 0},
    };
    for (const Case& c : cases) {
        const auto page = decode<OneDriveListChildrenResponse>(c.page);
        // Stops the test on a mismatch, so the optional count is read below only when it holds a
        // number.
        ASSERT_EQ(page.has_value(), c.items.has_value()) << c.name;
        if (page)
            EXPECT_EQ(page->value ? page->value->size() : 0, *c.items) << c.name;
    }

    const auto page = decode<OneDriveListChildrenResponse>(cases[1].page);
    const OneDriveFileItem& item = page->value->at(0);
    EXPECT_EQ(item.downloadUrl, "https://dl/a");
    // The reply did carry a "path" member, so an empty path here proves that it is not read from
    // JSON.
    EXPECT_FALSE(item.path);
    EXPECT_FALSE(item.folder);
    const OneDriveFileItem back = Json(item).get<OneDriveFileItem>();
    EXPECT_EQ(back, item);
    EXPECT_FALSE(Json(item).contains("path"));

    const auto folder = decode<OneDriveListChildrenResponse>(cases[0].page);
    ASSERT_TRUE(folder->value->at(0).folder);
    EXPECT_FALSE(folder->value->at(0).cTag);
    // An absent optional member is left out when written, not stored as null.
    EXPECT_FALSE(Json(folder->value->at(0)).contains("cTag"));

    const auto next =
        decode<OneDriveListChildrenResponse>(R"({"value":[],"@odata.nextLink":"https://g/next"})");
    EXPECT_EQ(next->nextLink, "https://g/next");
}

TEST(OneDriveItemRecords, SingleItemRepliesNeedTheirAddress)
{
    EXPECT_EQ(decode<OneDriveUploadResponse>(R"({"uploadUrl":"https://up/1"})")->uploadUrl, "https://up/1");
    EXPECT_FALSE(decode<OneDriveUploadResponse>(R"({"expirationDateTime":"x"})"));
    EXPECT_EQ(decode<OneDriveFileResponse>(R"({"@microsoft.graph.downloadUrl":"https://dl/b"})")->downloadUrl,
              "https://dl/b");
    // A folder's reply has no download address, so it fails to decode as a file reply.
    EXPECT_FALSE(decode<OneDriveFileResponse>(R"({"id":"folder","folder":{"childCount":2}})"));
}
