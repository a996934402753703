/*
 * Checks, without drawing anything, the strings, icon names and tints that cards, the hero banner
 * and site entries derive from their model records. Most cases sit in tables: a row gives the
 * inputs and the expected result, and a loop builds a fresh model from it and compares. The locale
 * test is the one that touches state outside itself, the process's numeric locale, which it puts
 * back before it ends.
 */
#include "components/HeroBannerText.h"
#include "components/MediaCardMarks.h"
#include "components/RatingIndicator.h"
#include "components/SiteItem.h"
#include "components/SystemColor.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace orvane;

namespace {

// Without a count the item gets no userData at all, so a missing count also covers a missing
// record. The rating is passed through as it is, absent or not.
ORVXMediaModel itemWith(std::optional<qint64> count, std::optional<float> rating)
{
    ORVXMediaModel item;
    item.title = QStringLiteral("Arrival");
    if (count) {
        item.userData.emplace();
        item.userData->unplayedItemCount = count;
    }
    item.communityRating = rating;
    return item;
}

} // namespace

// A mark needs both its switch on and a value above zero: 0 and -1 give no badge, 0.0 and -2.0 no
// ribbon. The ribbon keeps one decimal, so 7.46 reads "7.5" and 8 reads "8.0".
TEST(MediaCardMarks, BadgeAndRibbonShowOnlyForValuesWorthShowing)
{
    const struct
    {
        std::optional<qint64> count;
        std::optional<float> rating;
        bool showCount, showRating;
        std::optional<QString> badge, ribbon;
    } cases[] = {
        {0, 0.0f, true, true, {}, {}},
        {-1, -2.0f, true, true, {}, {}},
        {std::nullopt, std::nullopt, true, true, {}, {}},
        {1, 8.0f, true, true, "1", "8.0"},
        {12, 7.46f, true, true, "12", "7.5"},
        {12, 7.46f, false, true, {}, "7.5"},
        {12, 7.46f, true, false, "12", {}},
        {12, 7.46f, false, false, {}, {}},
    };
    for (const auto& c : cases) {
        // -99 stands for an absent value in the trace, apart from the -1 and -2 that the table
        // really uses.
        SCOPED_TRACE(testing::Message() << c.count.value_or(-99) << " / " << c.rating.value_or(-99));
        const MediaCardMarks marks =
            MediaCardMarks::of(itemWith(c.count, c.rating), c.showCount, c.showRating);
        // The optionals are compared whole: an empty string where no mark is expected would fail.
        EXPECT_EQ(marks.badge, c.badge);
        EXPECT_EQ(marks.ribbon, c.ribbon);
    }

    ORVXMediaModel noUserData;
    noUserData.communityRating = std::nullopt;
    EXPECT_FALSE(MediaCardMarks::of(noUserData, true, true).badge);
}

// German and French write the decimal separator as a comma, so formatting that followed the C
// locale would give "7,5".
TEST(MediaCardMarks, NumbersIgnoreTheProcessLocale)
{
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string saved = before ? before : "C";
    // A locale that is not installed makes setlocale return null and change nothing, hence the
    // second choice.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    EXPECT_EQ(MediaCardMarks::of(itemWith(1, 7.46f), true, true).ribbon, "7.5");
    EXPECT_EQ(RatingIndicator::imdb(7.46).value, "7.5");
    // The checks above are EXPECT, not ASSERT, so a failed one still reaches this line and later
    // tests get their locale back.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// The dot stands only between a year and genres that are both there; an empty genre list counts as
// none, and a third genre is dropped.
TEST(HeroBannerText, SubtitleFromYearAndFirstTwoGenres)
{
    const struct
    {
        std::optional<QString> year;
        std::optional<QStringList> genres;
        QString subtitle;
    } cases[] = {
        {"2016", QStringList{"Drama", "Sci-Fi", "Mystery"}, "2016 · Drama, Sci-Fi"},
        {"2016", std::nullopt, "2016"},
        {"2016", QStringList{}, "2016"},
        {std::nullopt, QStringList{"Drama"}, "Drama"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        ORVXMediaModel media;
        media.title = QStringLiteral("Arrival");
        media.productionYear = c.year;
        media.genres = c.genres;
        EXPECT_EQ(HeroBannerText::subtitle(media), c.subtitle);
        EXPECT_EQ(HeroBannerText::accessibleName(media), "Featured: Arrival, " + c.subtitle);
    }
}

// One record goes through three states. The primary picture stays set when the backdrop is added,
// so the last check proves precedence, not just presence.
TEST(HeroBannerText, BackdropThenPrimaryThenNothing)
{
    ORVXMediaModel media;
    EXPECT_EQ(HeroBannerText::artwork(media), "");
    media.image = std::make_shared<ORVXImageModel>();
    media.image->primary = QStringLiteral("http://127.0.0.1/p.jpg");
    EXPECT_EQ(HeroBannerText::artwork(media), "http://127.0.0.1/p.jpg");
    media.image->backdrop = QStringLiteral("http://127.0.0.1/b.jpg");
    EXPECT_EQ(HeroBannerText::artwork(media), "http://127.0.0.1/b.jpg");
}

// Scores take one decimal, the rottenTomatoes one a whole percentage. 9.95 gives "9.9" because the
// nearest binary value lies just below 9.95 and so rounds down.
TEST(RatingIndicator, SourcesFormatsAndLogos)
{
    const struct
    {
        RatingIndicator rating;
        const char* icon;
        const char* value;
    } cases[] = {
        {RatingIndicator::imdb(7.46), "logo_imdb", "7.5"},
        {RatingIndicator::imdb(8), "logo_imdb", "8.0"},
        {RatingIndicator::tmdb(6.04), "logo_tmdb", "6.0"},
        {RatingIndicator::trakt(9.95), "logo_tracktv", "9.9"},
        {RatingIndicator::rottenTomatoes(93), "logo_rt", "93%"},
        {RatingIndicator::rottenTomatoes(0), "logo_rt", "0%"},
        {RatingIndicator::metascore(71), "logo_metascore", "71.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rating.icon, c.icon);
        EXPECT_EQ(c.rating.value, c.value);
        EXPECT_TRUE(c.rating.iconIsAsset());
    }
    EXPECT_EQ(RatingIndicator::trakt(1).color, SystemColor::pink());
    // The prefix "logo_" alone decides, even with nothing after it.
    EXPECT_TRUE((RatingIndicator{"logo_", "1", {}}.iconIsAsset()));
    EXPECT_FALSE((RatingIndicator{"Logo_imdb", "1", {}}.iconIsAsset())) << "case-sensitive";
    EXPECT_FALSE((RatingIndicator{"star.fill", "1", {}}.iconIsAsset()));
}

TEST(SiteItem, BadgeByTypeAndDisplayName)
{
    using enum SiteModel::SiteType;
    const struct
    {
        // Matched exactly as stored: "Emby" with a capital gets the same icon and tint as no type
        // at all.
        std::optional<QString> storedType;
        const char* icon;
        QColor tint;
        bool asset;
    } cases[] = {
        {"emby", "logo_emby", SystemColor::green(), true},
        {"jellyfin", "logo_jellyfin", SystemColor::purple(), true},
        {"plex", "play.rectangle.fill", SystemColor::orange(), false},
        {"alist", "list.bullet.rectangle", SystemColor::blue(), false},
        {"webdav", "folder.fill", SystemColor::cyan(), false},
        {"onedrive", "cloud.fill", SystemColor::blue(), false},
        {"189cloud", "icloud.fill", SystemColor::red(), false},
        {std::nullopt, "server.rack", SystemColor::blue(), false},
        {"Emby", "server.rack", SystemColor::blue(), false}, // an unknown text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedType.value_or("(none)").toStdString());
        SiteModel model;
        model.name = QStringLiteral("Living room");
        model.serverUrl = QStringLiteral("http://192.0.2.1:8096");
        model.siteType = c.storedType;
        const SiteItem site(model);
        EXPECT_EQ(site.icon(), c.icon);
        EXPECT_EQ(site.tint(), c.tint);
        EXPECT_EQ(site.iconIsAsset(), c.asset);
        EXPECT_EQ(site.displayName(), "Living room");
    }
    // An empty name falls back to the server address.
    EXPECT_EQ(SiteItem("", "http://192.0.2.1:8096", emby).displayName(), "http://192.0.2.1:8096");
}
