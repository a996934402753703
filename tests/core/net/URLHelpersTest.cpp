/*
 * Checks how a URL's query becomes a map of names to values, and that fetchText gives no text for
 * addresses it must not read. The first is a plain call for each row, the second a task whose
 * outcome runTask hands back.
 */
#include "core/RunTask.h"

#include "core/net/URLHelpers.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(URLHelpers, QueryParameters)
{
    using Map = QMap<QString, QString>;
    // The h:port row expects nothing although it holds a=1: a port has to be a number, so QUrl
    // finds the whole URL invalid.
    const std::pair<QUrl, Map> rows[] = {
        {QUrl("http://h/p?a=1&b=2"), {{"a", "1"}, {"b", "2"}}},
        // Of repeated names the last wins.
        {QUrl("http://h/p?a=1&a=2&a=3"), {{"a", "3"}}},
        // An item without "=" or without a value gives the empty text.
        {QUrl("http://h/p?flag&x="), {{"flag", ""}, {"x", ""}}},
        // Values are decoded; "+" stays "+".
        {QUrl("http://h/p?q=a%20b+c&e=%E4%B8%AD"), {{"q", "a b+c"}, {"e", "中"}}},
        {QUrl("orvane://play?type=url&url=aHR0cDovL2gvYQ%3D%3D"),
         {{"type", "url"}, {"url", "aHR0cDovL2gvYQ=="}}},
        {QUrl("orvane://drive/onedrive?code=C1&state=S2#frag"), {{"code", "C1"}, {"state", "S2"}}},
        {QUrl("http://h/p"), {}},
        {QUrl("http://h/p?"), {}},
        {QUrl("http://h:port/p?a=1"), {}},
        {QUrl(), {}},
    };
    for (const auto& [url, expected] : rows)
        EXPECT_EQ(queryParameters(url), expected) << url.toString().toStdString();
}

TEST(URLHelpers, FetchTextAnswersNothingForURLsItMustNotRead)
{
    for (const char* url : {"", "file:///etc/hostname", "qrc:/x.txt", "data:text/plain,hello",
                            "example.com/a.strm", "http:///a.strm"}) {
        const auto outcome = test::runTask(fetchText(url));
        // Two layers: the outer value shows the task did not fail, the inner one that there was no
        // text.
        ASSERT_TRUE(outcome.value) << url;
        EXPECT_EQ(*outcome.value, std::nullopt) << url;
    }
}
