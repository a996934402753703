/*
 * Works out a carousel card's metadata line, overview and rating badges from a media record,
 * without keeping state. A null record is accepted throughout: the texts come back as nullopt and
 * the badges as a single TMDB one.
 */
#include "components/CarouselCardText.h"

#include <cmath>
#include <limits>

namespace orvane::carouselcard {

std::optional<QString> metadataLine(const ORVXMediaModel* media)
{
    if (!media || !media->productionYear)
        return std::nullopt;
    const QStringList genres = media->genres.value_or(QStringList()).mid(0, 2);
    // Without genres the year stands alone, so "2021" gets no trailing separator.
    if (genres.isEmpty())
        return *media->productionYear;
    return *media->productionYear + QStringLiteral(" \u00B7 ") + genres.join(QStringLiteral(", "));
}

std::optional<QString> overview(const ORVXMediaModel* media)
{
    if (!media || !media->overview || media->overview->isEmpty())
        return std::nullopt;
    return *media->overview;
}

namespace {

// A percentage truncated toward zero; nothing for a value the badge cannot show as a whole
// number (not finite, or beyond its integer range) rather than an undefined conversion.
std::optional<int> wholePercent(float value)
{
    // 87.9 gives 87 and -0.5 gives 0. The range check must come before the cast to int.
    const double truncated = std::trunc(double(value));
    if (!std::isfinite(truncated) || truncated < double(std::numeric_limits<int>::min()) ||
        truncated > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(truncated);
}

} // namespace

QList<RatingIndicator> ratingBadges(const ORVXMediaModel* media)
{
    // With no record or no community rating, that one badge shows a rating of 0.
    if (!media || !media->ratings || media->ratings->isEmpty())
        return {RatingIndicator::tmdb(media ? media->communityRating.value_or(0.0f) : 0.0f)};

    const QMap<QString, float>& ratings = *media->ratings;
    QList<RatingIndicator> badges;
    // The order of these lookups sets the order of the badges. Other keys are ignored, so a map
    // holding only unknown sources gives an empty list.
    if (auto it = ratings.find(QStringLiteral("imdb")); it != ratings.end())
        badges.append(RatingIndicator::imdb(*it));
    if (auto it = ratings.find(QStringLiteral("tmdb")); it != ratings.end())
        badges.append(RatingIndicator::tmdb(*it));
    if (auto it = ratings.find(QStringLiteral("trakt")); it != ratings.end())
        badges.append(RatingIndicator::trakt(*it));
    if (auto it = ratings.find(QStringLiteral("rotten_tomatoes")); it != ratings.end()) {
        // A score that can't be a whole number drops just this badge.
        if (const std::optional<int> percent = wholePercent(*it))
            badges.append(RatingIndicator::rottenTomatoes(*percent));
    }
    if (auto it = ratings.find(QStringLiteral("metascore")); it != ratings.end())
        badges.append(RatingIndicator::metascore(*it));
    return badges;
}

} // namespace orvane::carouselcard
