// The web page data: history trimming, bookmarks by identity, and the records' JSON.
#include "shell/WebPageData.h"
#include "core/registry/JsonText.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <nlohmann/json.hpp>

using namespace orvane;

namespace {

// Titles run from "0" upward in list order, so the title left at the end of a trimmed list tells
// which items were dropped: visits(3) gives "0", "1", "2".
QList<WebHistoryItem> visits(int count)
{
    QList<WebHistoryItem> items;
    for (int i = 0; i < count; ++i)
        items.append(
            WebHistoryItem{.title = QString::number(i), .url = "https://127.0.0.1/" + QString::number(i)});
    return items;
}

// The record JSON counts seconds from 2001-01-01 00:00 UTC, which is 978307200 in Unix time. This
// moment is 60 seconds later, hence the 60 and 60.5 in the expected texts below.
const QDateTime aMinuteIn = QDateTime::fromSecsSinceEpoch(978307260, Qt::UTC); // 2001-01-01 00:01 UTC

} // namespace

TEST(WebPageData, AVisitGoesFirstAndOnlyThe101stIsDropped)
{
    struct Case
    {
        int before;
        int after;
        const char* last; // the title of the oldest item kept
    };
    // With 99 items the titles end at "98", and the new visit makes exactly 100, so nothing goes.
    // With 100 they end at "99", the new visit would be the 101st item, and "99" is dropped, which
    // leaves "98" last again.
    const QList<Case> cases{{99, 100, "98"}, {100, 100, "98"}, {0, 1, "new"}};
    for (const Case& c : cases) {
        WebPageData web;
        web.setHistory(visits(c.before));
        web.addHistoryItem(WebHistoryItem{.title = "new", .url = "https://127.0.0.1/new"});
        // An assertion that ends the test, because first() and last() below need a list that is
        // not empty.
        ASSERT_EQ(web.history().size(), c.after) << c.before;
        EXPECT_EQ(web.history().first().title, "new") << c.before;
        EXPECT_EQ(web.history().last().title, c.last) << c.before;
    }
}

TEST(WebPageData, BookmarksAreRemovedByIdentityOnly)
{
    WebPageData web;
    QSignalSpy changed(&web, &WebPageData::bookmarksChanged);
    const WebBookmark page{.title = "Page", .url = "https://127.0.0.1/page", .dateAdded = aMinuteIn};
    // Equal to page in all that is written here. The two differ only in the id each gets when none
    // is given, and the checks below rest on that.
    const WebBookmark other{.title = "Page", .url = "https://127.0.0.1/page", .dateAdded = aMinuteIn};
    web.addBookmark(page);
    web.addBookmark(other);
    web.addBookmark(page);
    ASSERT_EQ(web.bookmarks().size(), 3) << "no de-duplication";

    // Same title and address, another identity: nothing matches, nothing moves.
    web.removeBookmark(WebBookmark{.title = "Page", .url = "https://127.0.0.1/page"});
    ASSERT_EQ(web.bookmarks().size(), 3);
    EXPECT_EQ(web.bookmarks()[1].id, other.id);

    // Both entries added from page share its id, so one call takes out two of the three and leaves
    // other.
    web.removeBookmark(page);
    ASSERT_EQ(web.bookmarks().size(), 1);
    EXPECT_EQ(web.bookmarks().first().id, other.id);
    // Five is the number of add and remove calls, three and two, although the first removal took
    // out no entry and the second took out two.
    EXPECT_EQ(changed.count(), 5);

    web.setHistory(visits(3));
    web.clearHistory();
    EXPECT_TRUE(web.history().isEmpty());
}

TEST(WebRecords, GoldenJsonAndRoundTrips)
{
    // Given in lower case and braces, while the expected JSON has upper case and no braces. The
    // round trip still compares equal, since QUuid compares values and not spelling.
    const QUuid id = QUuid::fromString(QStringLiteral("{0f8e3c9a-5b1d-4c2e-9a7f-3d6b8e1c2a4f}"));
    const WebBookmark bookmark{
        .id = id, .title = "Page", .url = "https://127.0.0.1/", .dateAdded = aMinuteIn};
    const WebHistoryItem visit{
        .id = id, .title = "Page", .url = "https://127.0.0.1/", .visitDate = aMinuteIn.addMSecs(500)};
    const WebSession session{
        .currentURL = "https://127.0.0.1/a", .title = "A", .canGoBack = true, .canGoForward = false};

    // The texts are compared whole, so key order counts too; ordered_json keeps keys as they were
    // inserted. A whole number of seconds must come out as 60, whereas the library would print a
    // floating-point value as 60.0.
    EXPECT_EQ(
        nlohmann::ordered_json(bookmark).dump(),
        R"({"id":"0F8E3C9A-5B1D-4C2E-9A7F-3D6B8E1C2A4F","title":"Page","url":"https://127.0.0.1/","dateAdded":60})");
    EXPECT_EQ(
        nlohmann::ordered_json(visit).dump(),
        R"({"id":"0F8E3C9A-5B1D-4C2E-9A7F-3D6B8E1C2A4F","title":"Page","url":"https://127.0.0.1/","visitDate":60.5})");
    EXPECT_EQ(nlohmann::ordered_json(session).dump(),
              R"({"currentURL":"https://127.0.0.1/a","title":"A","canGoBack":true,"canGoForward":false})");

    const auto bookmarkBack = nlohmann::ordered_json(bookmark).get<WebBookmark>();
    EXPECT_EQ(bookmarkBack.id, id);
    EXPECT_EQ(bookmarkBack.dateAdded, aMinuteIn);
    const auto visitBack = nlohmann::ordered_json(visit).get<WebHistoryItem>();
    EXPECT_EQ(visitBack.id, id);
    // The half second has to survive the trip through 60.5, so reading may not round to whole
    // seconds.
    EXPECT_EQ(visitBack.visitDate, aMinuteIn.addMSecs(500));
    const auto sessionBack = nlohmann::ordered_json(session).get<WebSession>();
    EXPECT_EQ(sessionBack.currentURL, session.currentURL);
    EXPECT_EQ(sessionBack.title, session.title);
    EXPECT_TRUE(sessionBack.canGoBack);
    EXPECT_FALSE(sessionBack.canGoForward);
}

TEST(WebRecords, AMissingOrWronglyTypedValueFailsTheWholeRecord)
{
    struct Case
    {
        const char* name;
        const char* json;
    };
    // Each text is well-formed JSON with one thing wrong, so the conversion to the record is what
    // has to refuse it. The last row even holds four fitting values in order, but without keys.
    const QList<Case> sessions{
        {"no canGoForward", R"({"currentURL":"u","title":"t","canGoBack":true})"},
        {"a number for a flag", R"({"currentURL":"u","title":"t","canGoBack":1,"canGoForward":false})"},
        {"null for a text", R"({"currentURL":null,"title":"t","canGoBack":true,"canGoForward":false})"},
        {"not an object", R"(["u","t",true,false])"},
    };
    for (const Case& c : sessions)
        EXPECT_ANY_THROW(orvane::parseJson<nlohmann::ordered_json>(c.json).get<WebSession>()) << c.name;

    // The date "60" has the right digits but is a string, and it must not be converted to a
    // number.
    const QList<Case> bookmarks{
        {"no date", R"({"id":"0F8E3C9A-5B1D-4C2E-9A7F-3D6B8E1C2A4F","title":"t","url":"u"})"},
        {"a date as text",
         R"({"id":"0F8E3C9A-5B1D-4C2E-9A7F-3D6B8E1C2A4F","title":"t","url":"u","dateAdded":"60"})"},
        {"an id that is no UUID", R"({"id":"page-1","title":"t","url":"u","dateAdded":60})"},
    };
    for (const Case& c : bookmarks)
        EXPECT_ANY_THROW(orvane::parseJson<nlohmann::ordered_json>(c.json).get<WebBookmark>()) << c.name;
}
