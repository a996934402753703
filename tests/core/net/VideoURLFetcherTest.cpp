#include "core/RunTask.h"

#include "core/net/URLHelpers.h"
#include "core/net/VideoURLFetcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTranslator>

using namespace orvane;
using Platform = VideoURLFetcher::VideoPlatform;
using Detected = VideoURLFetcher::DetectedVideo;

namespace {

// Prints an id that may be absent in the failure message; the marker keeps a missing id apart from
// an empty one.
QString text(const std::optional<QString>& value)
{
    return value.value_or(QStringLiteral("<none>"));
}

} // namespace

// One link per built-in pattern, in the order the patterns are tried.
TEST(VideoURLFetcher, EveryBuiltInPatternDetectsItsPlatformAndId)
{
    struct Row
    {
        Platform platform;
        int pattern; // index into the platform's list
        const char* link;
        const char* videoId;
    };
    // Many links carry a tail to show where the id ends: v=dQw4w9WgXcQ&t=42 must give dQw4w9WgXcQ,
    // and x7tgad0_some-title must give x7tgad0.
    const Row rows[] = {
        {Platform::youtube, 0, "https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42", "dQw4w9WgXcQ"},
        {Platform::youtube, 1, "https://youtube.com/embed/abc123?autoplay=1", "abc123"},
        {Platform::youtube, 2, "https://www.youtube.com/shorts/s9Short?feature=share", "s9Short"},
        {Platform::youtube, 3, "https://youtu.be/xyz789?t=10", "xyz789"},
        {Platform::youtube, 4, "http://www.youtube.com/live/liveID?si=1", "liveID"},
        {Platform::bilibili, 0, "https://www.bilibili.com/video/av170001/?p=2", "av170001"},
        {Platform::bilibili, 0, "https://bilibili.com/video/BV1xx411c7mD?p=1", "BV1xx411c7mD"},
        {Platform::bilibili, 2, "https://b23.tv/AbCdEf/x", "AbCdEf"},
        {Platform::vimeo, 0, "https://vimeo.com/76979871", "76979871"},
        {Platform::vimeo, 1, "https://vimeo.com/channels/staffpicks/123456", "123456"},
        {Platform::vimeo, 2, "https://www.vimeo.com/groups/shortfilms/videos/98765", "98765"},
        {Platform::dailymotion, 0, "https://www.dailymotion.com/video/x7tgad0_some-title", "x7tgad0"},
        {Platform::dailymotion, 1, "https://dai.ly/x7tgad0?start=5", "x7tgad0"},
        {Platform::twitch, 0, "https://www.twitch.tv/videos/123456789", "123456789"},
        {Platform::twitch, 1, "https://twitch.tv/somechannel/video/55555", "55555"},
        {Platform::twitch, 2, "https://www.twitch.tv/somechannel/clip/FunnyClipSlug?filter=clips",
         "FunnyClipSlug"},
        {Platform::twitter, 0, "https://twitter.com/user/status/1234567890123", "1234567890123"},
        {Platform::twitter, 1, "https://x.com/user/status/42", "42"},
        {Platform::tiktok, 0, "https://www.tiktok.com/@someone/video/7000000000000000000",
         "7000000000000000000"},
        {Platform::tiktok, 1, "https://vm.tiktok.com/ZMabc123/", "ZMabc123"},
        {Platform::tiktok, 2, "https://vt.tiktok.com/ZSxyz789?x=1", "ZSxyz789"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        const QStringList patterns = VideoURLFetcher::patterns(row.platform, {});
        // Ends the test here if the list is too short, because the next line indexes it with this
        // number.
        ASSERT_LT(row.pattern, patterns.size());
        // Tries the pattern by itself, since the detection below would also pass if another
        // pattern of the same platform had taken the link.
        EXPECT_TRUE(QRegularExpression(patterns[row.pattern]).match(row.link).hasMatch());
        const Detected detected = VideoURLFetcher::detectVideo(row.link, {});
        // The link is expected back as written: it has no outer spaces and already starts with
        // http, so normalising changes nothing.
        EXPECT_EQ(detected, (Detected{row.platform, row.link, QString::fromLatin1(row.videoId), true}))
            << VideoURLFetcher::rawValue(detected.platform).toStdString() << " "
            << text(detected.videoId).toStdString();
    }

    // The second bilibili pattern only matches what the first one already takes.
    const QString bvPattern = VideoURLFetcher::patterns(Platform::bilibili, {})[1];
    // Run directly, because detection stops at index 0 for such a link and would not show whether
    // index 1 works.
    EXPECT_TRUE(
        QRegularExpression(bvPattern).match("https://www.bilibili.com/video/BV1xx411c7mD").hasMatch());

    // A pattern added without a row above would go untested; the changed count makes that show.
    const std::pair<Platform, int> counts[] = {
        {Platform::youtube, 5}, {Platform::bilibili, 3}, {Platform::vimeo, 3},  {Platform::dailymotion, 2},
        {Platform::twitch, 3},  {Platform::twitter, 2},  {Platform::tiktok, 3}, {Platform::unknown, 0},
    };
    for (const auto& [platform, count] : counts)
        EXPECT_EQ(VideoURLFetcher::patterns(platform, {}).size(), count) << static_cast<int>(platform);
}

TEST(VideoURLFetcher, LinksNoPatternTakesAreUnknownAndNormalised)
{
    // The notyoutube.com row ends in a known host name, so it would be taken if the pattern did
    // not care what stands before that name.
    const std::pair<const char*, const char*> rows[] = {
        {"https://www.youtube.com/feed/subscriptions", "https://www.youtube.com/feed/subscriptions"},
        {"https://notyoutube.com/watch?v=1", "https://notyoutube.com/watch?v=1"},
        {"https://example.com/movie.mp4", "https://example.com/movie.mp4"},
        // Matching is case-sensitive and the scheme test looks at "http" as written.
        {"HTTPS://YOUTU.BE/abc", "https://HTTPS://YOUTU.BE/abc"},
        {"  example.com/a.strm \n", "https://example.com/a.strm"},
    };
    for (const auto& [link, normalised] : rows)
        EXPECT_EQ(VideoURLFetcher::detectVideo(link, {}),
                  (Detected{Platform::unknown, normalised, std::nullopt, false}))
            << link;
}

TEST(VideoURLFetcher, TrimsAndAddsTheSchemeBeforeDetecting)
{
    EXPECT_EQ(VideoURLFetcher::detectVideo("\n  youtu.be/abc  ", {}),
              (Detected{Platform::youtube, "https://youtu.be/abc", QString("abc"), true}));
    // Trimming has to come before the scheme test: with the line break still in front, the text
    // would not start with http and would get a second scheme. Plain http is kept and not raised
    // to https.
    EXPECT_EQ(VideoURLFetcher::detectVideo("\nhttp://x.com/u/status/7 \t", {}),
              (Detected{Platform::twitter, "http://x.com/u/status/7", QString("7"), true}));
}

TEST(VideoURLFetcher, CustomPatternsDecideOnlyWhereNoBuiltInMatches)
{
    struct Row
    {
        const char* name;
        QStringList patterns;
        const char* link;
        Detected expected;
    };
    // The pattern (a|aa)+ can split 5000 letters in a vast number of ways, and the final "!" makes
    // each of them fail. The regex engine gives up at its limits long before trying them all, and
    // that has to count as no match.
    const QString runaway = QStringLiteral("https://") + QString(5000, 'a') + QStringLiteral("!");
    // In the row with two patterns the broken one comes first, so the good one must still be tried
    // and give the id v. In the row with (x)? the group takes no part in the match, and the id is
    // then absent, not an empty text.
    const Row rows[] = {
        {"custom id",
         {R"(example\.org/v/(\d+))"},
         "https://example.org/v/77",
         {Platform::custom, "https://example.org/v/77", QString("77"), true}},
        {"built-in first",
         {"youtu"},
         "https://youtu.be/x",
         {Platform::youtube, "https://youtu.be/x", QString("x"), true}},
        {"no group, no id",
         {R"(example\.org/v/\d+)"},
         "https://example.org/v/77",
         {Platform::custom, "https://example.org/v/77", std::nullopt, true}},
        {"group that took no part",
         {R"(example\.org/(x)?v)"},
         "https://example.org/v",
         {Platform::custom, "https://example.org/v", std::nullopt, true}},
        {"invalid never matches",
         {"([", R"(example\.org/(v))"},
         "https://example.org/v",
         {Platform::custom, "https://example.org/v", QString("v"), true}},
        {"invalid alone",
         {"(["},
         "https://example.org/v",
         {Platform::unknown, "https://example.org/v", std::nullopt, false}},
        {"runaway never matches",
         {R"(^https://(a|aa)+$)"},
         "",
         {Platform::unknown, runaway, std::nullopt, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An empty link marks the one row that uses the long text built above; the test looks at
        // the first character, which is zero only there.
        const QString link = *row.link ? QString::fromLatin1(row.link) : runaway;
        // Twice: the second detection uses the cached expressions.
        for (int round = 0; round < 2; ++round)
            EXPECT_EQ(VideoURLFetcher::detectVideo(link, row.patterns), row.expected);
    }
    // Edits take effect at once: the same link with the pattern list changed.
    EXPECT_FALSE(VideoURLFetcher::detectVideo("https://example.org/v/1", {}).isValid);
    // The custom platform has no patterns of its own: the caller's list comes back in the same
    // order.
    EXPECT_EQ(VideoURLFetcher::patterns(Platform::custom, {"a", "b"}), (QStringList{"a", "b"}));
}

TEST(VideoURLFetcher, PlatformNames)
{
    struct Row
    {
        Platform platform;
        const char* raw;
        const char* display;
    };
    const Row rows[] = {
        {Platform::youtube, "youtube", "YouTube"}, {Platform::bilibili, "bilibili", "Bilibili"},
        {Platform::vimeo, "vimeo", "Vimeo"},       {Platform::dailymotion, "dailymotion", "Dailymotion"},
        {Platform::twitch, "twitch", "Twitch"},    {Platform::twitter, "twitter", "Twitter/X"},
        {Platform::tiktok, "tiktok", "TikTok"},    {Platform::custom, "custom", "Custom"},
        {Platform::unknown, "unknown", "Unknown"},
    };
    // Checked first and with ASSERT, since the loop indexes allPlatforms() by row number. The
    // order of the rows is therefore part of what is tested.
    ASSERT_EQ(VideoURLFetcher::allPlatforms().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(VideoURLFetcher::allPlatforms()[i], rows[i].platform);
        EXPECT_EQ(VideoURLFetcher::rawValue(rows[i].platform), rows[i].raw);
        EXPECT_EQ(VideoURLFetcher::displayName(rows[i].platform), rows[i].display);
        // The raw name has to lead back to its platform, so "twitter" is found although the name
        // on display is "Twitter/X".
        EXPECT_EQ(VideoURLFetcher::platform(rows[i].raw), rows[i].platform);
    }
    // Only the exact raw spelling counts; the display name differs in case and finds nothing.
    EXPECT_EQ(VideoURLFetcher::platform("YouTube"), std::nullopt);
}

TEST(VideoURLFetcher, RecognisedLinksComeBackUnchangedOthersFail)
{
    auto recognised = test::runTask(VideoURLFetcher::fetchVideoURL(" youtu.be/abc\n", {}));
    // Detection works on the trimmed and completed text, but success returns the caller's own
    // text, space and line break included. resolveVideoLinks is the one that gives the normalised
    // form.
    EXPECT_EQ(recognised.value, QString(" youtu.be/abc\n"));

    auto refused = test::runTask(VideoURLFetcher::fetchVideoURL("https://example.com/a.mp4", {}));
    const auto error = refused.errorAs<VideoURLError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), VideoURLError::Case::unsupportedPlatform);
    // The error carries the display name of the detected platform, not the raw "unknown".
    EXPECT_EQ(error->value(), "Unknown");

    // One refused link does not fail the batch: there is one entry for each link, in the order
    // given, holding either a link or an error. The third link passes only through the custom
    // pattern.
    auto several = test::runTask(VideoURLFetcher::fetchVideoURLs(
        {"https://vimeo.com/1", "https://example.com/a", "https://example.org/v/2"}, {R"(example\.org/v/)"}));
    ASSERT_TRUE(several.value);
    ASSERT_EQ(several.value->size(), 3u);
    // std::get throws when the entry holds the other type, so these lines also check which of the
    // two it is.
    EXPECT_EQ(std::get<QString>((*several.value)[0]), "https://vimeo.com/1");
    EXPECT_EQ(std::get<VideoURLError>((*several.value)[1]).value(), "Unknown");
    EXPECT_EQ(std::get<QString>((*several.value)[2]), "https://example.org/v/2");
}

namespace {

// Stands in for the app's string tables.
class TableTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // Wrapping in QByteArray compares the characters; == on two const char* would compare
        // addresses.
        if (QByteArray(context) == "Localizable" && QByteArray(source) == "error.unsupported_platform")
            return QStringLiteral("不支持的平台: %@");
        // A null string tells Qt there is no entry here, and when no translator has one the lookup
        // ends with the source text, which is the key.
        return {};
    }
    // Nothing is loaded from a file, so the base class would call this translator empty, and
    // installTranslator() returns false for an empty one.
    bool isEmpty() const override { return false; }
};

} // namespace

TEST(VideoURLFetcher, ErrorDescriptionsComeFromTheStringTable)
{
    // Values such as "x" do not show in the expected texts, because a bare key has no %@ for them
    // to fill.
    const std::pair<VideoURLError, const char*> keys[] = {
        {VideoURLError::unsupportedPlatform("Unknown"), "error.unsupported_platform"},
        {VideoURLError::commandFailed("x"), "error.command_execution_failed"},
        {VideoURLError::executionError("x"), "error.execution_error"},
        {VideoURLError::ytDlpNotFound(), "error.ytdlp_not_found"},
        {VideoURLError::noURLFound(), "error.video_url_not_found"},
        {VideoURLError::invalidOutput(), "error.invalid_output_format"},
    };
    for (const auto& [error, key] : keys) {
        EXPECT_EQ(error.descriptionKey(), key);
        // Without a table entry the key itself shows.
        EXPECT_EQ(error.localizedDescription(), key);
    }

    TableTranslator table;
    // Installed only after the loop, which expects bare keys: with the table in place the first
    // error would give its translated text.
    QCoreApplication::installTranslator(&table);
    // The value replaces %@, which is not a marker that QString::arg() knows.
    EXPECT_EQ(VideoURLError::unsupportedPlatform("Unknown").localizedDescription(), "不支持的平台: Unknown");
    // Reached even if the text above is wrong, because EXPECT lets the test go on.
    QCoreApplication::removeTranslator(&table);
}

TEST(VideoURLFetcher, ResolvedLinks)
{
    // It has no capture group, so the example.org row also shows that a link can be resolved
    // without a video id.
    const QStringList custom{R"(example\.org/v/)"};
    // The last row starts with http, so no scheme is added, and the youtu.be part further on gets
    // it recognised. Its scheme is still httpfoo, which leaves an empty list.
    const std::pair<const char*, QStringList> rows[] = {
        {"https://youtu.be/abc", {"https://youtu.be/abc"}},
        // A recognised http link or one typed without a scheme stands for itself, normalised.
        {"http://youtu.be/abc", {"http://youtu.be/abc"}},
        {"youtu.be/abc", {"https://youtu.be/abc"}},
        {"  https://youtu.be/abc \n", {"https://youtu.be/abc"}},
        {"example.org/v/3", {"https://example.org/v/3"}},
        // An unrecognised link comes back unchanged as the only element.
        {"https://example.com/film.strm", {"https://example.com/film.strm"}},
        {" not a link ", {" not a link "}},
        // Recognised, but the normalised text is no web link: nothing to play.
        {"httpfoo:x https://youtu.be/abc", {}},
    };
    for (const auto& [link, expected] : rows) {
        auto outcome = test::runTask(resolveVideoLinks(link, custom));
        // An outcome without a value equals no list, so a failed task cannot pass for the row that
        // expects an empty one.
        EXPECT_EQ(outcome.value, expected) << link;
    }
}
