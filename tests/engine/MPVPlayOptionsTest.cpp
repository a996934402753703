// Generic play options, their credential mapping, the allow-list of internal play URLs and
// what the log lines show of them.
#include "engine/MPVPlayOptions.h"
#include "core/platform/Log.h"
#include "engine/InternalPlayURL.h"
#include "engine/ORVXMPVPlayerViewModel.h"

#include "Printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>
#include <QUrlQuery>

using namespace orvane;

// Each expected map is compared as a whole, so an option that slips through fails the test just as
// a missing one does. A user name and a password are kept only as a pair; either one alone is
// dropped.
TEST(MPVPlayOptionsTest, CredentialMapping)
{
    struct Case
    {
        const char* name;
        QVariantMap input;
        QVariantMap expected;
    };
    // An authorization header comes out twice: http-header-fields serves libmpv's own network
    // reading, and demuxer-lavf-o carries the same line to libavformat for streams it opens
    // itself. Both are lists split at commas, so a value such as "abc,def" would become two
    // entries and is refused, as is one with a line break, which would start a second header.
    const QList<Case> cases = {
        {"user name without password", {{"http-username", "ann"}}, {}},
        {"password without user name", {{"http-password", "pw"}}, {}},
        {"user name and password",
         {{"http-username", "ann"}, {"http-password", "pw"}},
         {{"http-username", "ann"}, {"http-password", "pw"}}},
        {"authorization header",
         {{"http-auth-header", "Bearer abc=="}},
         {{"http-header-fields", "Authorization: Bearer abc=="},
          {"demuxer-lavf-o", "headers=Authorization: Bearer abc=="}}},
        {"auth type is dropped", {{"http-auth-type", "basic"}, {"referrer", "r"}}, {{"referrer", "r"}}},
        {"other keys are copied",
         {{"user-agent", "UA"}, {"start", 12}},
         {{"user-agent", "UA"}, {"start", 12}}},
        {"header with a line break", {{"http-auth-header", "abc\r\nX-Evil: 1"}}, {}},
        {"header with a comma", {{"http-auth-header", "abc,def"}}, {}},
        {"built header wins over a raw one",
         {{"http-auth-header", "t"}, {"http-header-fields", "Cookie: x"}},
         {{"http-header-fields", "Authorization: t"}, {"demuxer-lavf-o", "headers=Authorization: t"}}},
        {"raw header entries are never copied",
         {{"http-header-fields", "Cookie: x"}, {"demuxer-lavf-o", "protocol_whitelist=file"}},
         {}},
        {"a refused header lets no raw entry through",
         {{"http-auth-header", "t\r\n"},
          {"http-header-fields", "Cookie: x"},
          {"demuxer-lavf-o", "protocol_whitelist=file"}},
         {}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ORVXMPVPlayerViewModel::convertToMPVOptions(test.input), test.expected) << test.name;
}

// Names of options may appear in the log, and so may harmless values, but not the value of a user
// name, password or authorization header.
TEST(MPVPlayOptionsTest, LogLinesNeverShowCredentials)
{
    // The sink has to exist before convert runs, since it is the log line written during that call
    // that the checks read.
    log::CaptureSink sink;
    MPVPlayOptions::convert({{"http-username", "ann-secret"},
                             {"http-password", "pw-secret"},
                             {"http-auth-header", "token-secret"},
                             {"user-agent", "VisibleAgent"}});
    // Asserted first, because the checks for absent secrets would also pass if nothing had been
    // logged at all.
    ASSERT_TRUE(sink.contains("Converted generic options to MPV: "));
    EXPECT_TRUE(sink.contains("VisibleAgent"));
    EXPECT_TRUE(sink.contains("http-auth-header"));
    for (const char* secret : {"ann-secret", "pw-secret", "token-secret"})
        EXPECT_FALSE(sink.contains(secret)) << secret;
}

// Stricter than the conversion above, because the options come with a URL: keys that are not on
// the list are dropped instead of copied, and a user name with a password is dropped even as a
// complete pair.
TEST(MPVPlayOptionsTest, InternalURLOptionsPassAnAllowList)
{
    struct Case
    {
        const char* name;
        QVariantMap input;
        QVariantMap expected;
    };
    // A refused entry takes only itself out: the user agent with a line break goes while the
    // referrer beside it stays. The number 30 for start is expected back as the text "30". An
    // audio file must itself be a network stream, so a local path and a lavfi source are both
    // refused.
    const QList<Case> cases = {
        {"allowed keys",
         {{"user-agent", "UA"},
          {"referrer", "https://a.example/"},
          {"start", 30},
          {"audio-file", "https://a/b.m4a"}},
         {{"user-agent", "UA"},
          {"referrer", "https://a.example/"},
          {"start", "30"},
          {"audio-file", "https://a/b.m4a"}}},
        {"header entries only from the authorization header",
         {{"http-auth-header", "t"}},
         {{"http-header-fields", "Authorization: t"}, {"demuxer-lavf-o", "headers=Authorization: t"}}},
        {"raw list options are refused",
         {{"http-header-fields", "X: 1"}, {"demuxer-lavf-o", "protocol_whitelist=file"}},
         {}},
        {"a refused authorization header admits no raw list option",
         {{"http-auth-header", "a,b"},
          {"http-header-fields", "Cookie: session=1"},
          {"demuxer-lavf-o", "protocol_whitelist=file,http"}},
         {}},
        {"an audio file that is no network stream is refused",
         {{"audio-file", "/etc/passwd"}, {"user-agent", "UA"}},
         {{"user-agent", "UA"}}},
        {"an audio file from lavfi is refused", {{"audio-file", "lavfi://sine"}}, {}},
        {"other libmpv options are refused",
         {{"script-opts", "a=b"}, {"load-scripts", "yes"}, {"ytdl", "yes"}, {"vo", "gpu"}},
         {}},
        {"credentials never reach libmpv", {{"http-username", "a"}, {"http-password", "b"}}, {}},
        {"control characters are refused",
         {{"user-agent", "UA\nX: 1"}, {"referrer", "ok"}},
         {{"referrer", "ok"}}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(MPVPlayOptions::allowedForInternalURL(test.input), test.expected) << test.name;
}

// Follows one URL from its query items to the parsed source and option text, then to the
// description meant for the log.
TEST(MPVPlayOptionsTest, InternalPlayURLItems)
{
    // The values are percent-encoded before they go in, so that the "?" and "=" of the nested URL
    // and the quotes of the JSON cannot be taken for parts of the outer query. The option stands
    // between the two sources, which shows that the last source wins even when the two are not
    // neighbours.
    QUrlQuery query;
    query.addQueryItem("source", QString::fromUtf8(QUrl::toPercentEncoding("http://h/v.mp4?api_key=k1")));
    query.addQueryItem("option", QString::fromUtf8(QUrl::toPercentEncoding(R"({"http-auth-header":"tok"})")));
    query.addQueryItem("source", QString::fromUtf8(QUrl::toPercentEncoding("http://h/w.mp4?api_key=k2")));
    const QString text = "orvane://play?" + query.query(QUrl::FullyEncoded);

    const std::optional<InternalPlayURL> url = InternalPlayURL::parse(text);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->source, "http://h/w.mp4?api_key=k2"); // a later item replaces an earlier one
    EXPECT_EQ(url->optionText, R"({"http-auth-header":"tok"})");
    // The description keeps the address up to its query and the names of the options; the query
    // with its key and the option values are left out.
    const QString logged = url->logDescription();
    EXPECT_TRUE(logged.contains("http://h/w.mp4")) << logged.toStdString();
    EXPECT_FALSE(logged.contains("api_key")) << logged.toStdString();
    // The closing quote belongs to the searched text, so that it finds the JSON value "tok" and
    // not some longer word beginning with the same letters.
    EXPECT_FALSE(logged.contains("tok\"")) << logged.toStdString();
    EXPECT_TRUE(logged.contains("http-auth-header")) << logged.toStdString();

    // Without a source item the whole text becomes the source, and the option text stays unset.
    const std::optional<InternalPlayURL> bare = InternalPlayURL::parse("orvane://play?x=1");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->source, "orvane://play?x=1");
    EXPECT_FALSE(bare->optionText);

    EXPECT_FALSE(InternalPlayURL::parse("http://host/orvane://play"));
    EXPECT_FALSE(InternalPlayURL::isInternal("ORVANE://play"));
    EXPECT_TRUE(InternalPlayURL::isInternal("orvane://playlist"));
}

TEST(MPVPlayOptionsTest, EdlKeepsEachURLOneValue)
{
    // A video without separate audio needs no EDL, and the empty result says so.
    EXPECT_TRUE(ORVXMPVPlayerViewModel::makeEdl({{"video", "http://h/v.mp4"}}).isEmpty());
    // The comma and the semicolon in this URL are separators in an EDL. The length prefix makes
    // libmpv take the next 22 characters as one value, whatever they contain; the audio URL has
    // 14.
    const QString url =
        ORVXMPVPlayerViewModel::makeEdl({{"video", "http://h/v.mp4?a=1,2;x"}, {"audio", "http://h/a.m4a"}});
    ASSERT_TRUE(url.startsWith("edl://"));
    QFile file(url.mid(6));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("# mpv EDL v0\n!track_meta,title=video\n%22%http://h/v.mp4?a=1,2;x\n"
                                         "!new_stream\n!track_meta,title=audio\n%14%http://h/a.m4a"));
    file.remove();
}

// Here the input uses HTTP header names, matched without regard to case: "authorization" comes out
// as "Authorization: ...", and HTTP's "Referer" becomes libmpv's "referrer". A refused header does
// not take the others with it, as the last row shows with its user agent.
TEST(MPVPlayOptionsTest, RequestHeadersPassTheSameAllowList)
{
    struct Case
    {
        const char* name;
        QMap<QString, QString> headers;
        QVariantMap expected;
    };
    const QList<Case> cases = {
        {"none", {}, {}},
        {"a drive's authorization, in any case",
         {{"authorization", "Basic dTpw"}},
         {{"http-header-fields", "Authorization: Basic dTpw"},
          {"demuxer-lavf-o", "headers=Authorization: Basic dTpw"}}},
        {"agent and referrer",
         {{"User-Agent", "UA"}, {"Referer", "http://r/"}},
         {{"user-agent", "UA"}, {"referrer", "http://r/"}}},
        {"other headers are dropped", {{"Cookie", "a=b"}, {"X-Forwarded-For", "1.2.3.4"}}, {}},
        {"a header that would split the list", {{"Authorization", "a,b"}}, {}},
        {"a line break", {{"Authorization", "t\r\nCookie: x"}, {"User-Agent", "UA"}}, {{"user-agent", "UA"}}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(MPVPlayOptions::forRequestHeaders(test.headers), test.expected) << test.name;
}
