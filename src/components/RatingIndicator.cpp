/*
 * Builds the badge for a rating source by pairing a logo asset name with the formatted rating and
 * a system colour. Ratings given as a double share one formatter; the percentage is a whole number
 * with a percent sign.
 */
#include "components/RatingIndicator.h"

#include "components/SystemColor.h"

namespace orvane {

namespace {

// One decimal in the C locale: "7.5", never "7,5".
QString oneDecimal(double rating)
{
    // The trailing zero stays: 8 gives "8.0".
    return QString::number(rating, 'f', 1);
}

} // namespace

RatingIndicator RatingIndicator::imdb(double rating)
{
    return {QStringLiteral("logo_imdb"), oneDecimal(rating), SystemColor::yellow()};
}

RatingIndicator RatingIndicator::tmdb(double rating)
{
    return {QStringLiteral("logo_tmdb"), oneDecimal(rating), SystemColor::yellow()};
}

RatingIndicator RatingIndicator::trakt(double rating)
{
    return {QStringLiteral("logo_tracktv"), oneDecimal(rating), SystemColor::pink()};
}

RatingIndicator RatingIndicator::rottenTomatoes(int percent)
{
    return {QStringLiteral("logo_rt"), QString::number(percent) + u'%', SystemColor::orange()};
}

RatingIndicator RatingIndicator::metascore(double rating)
{
    return {QStringLiteral("logo_metascore"), oneDecimal(rating), SystemColor::yellow()};
}

} // namespace orvane
