#pragma once

#include "components/RatingIndicator.h"
#include "model/ORVXMediaModel.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// The texts of a carousel card worked out from the page's media record (none when the page
// is not a media item). The card reads no appearance setting.
namespace carouselcard {

// "2021 · Drama, Crime": the year, then at most two genres; nothing without a year.
std::optional<QString> metadataLine(const ORVXMediaModel* media);
// The overview when there is one that is not empty (a single space counts).
std::optional<QString> overview(const ORVXMediaModel* media);
// The rating row: the known sources of `ratings` in a fixed order, or a single TMDB badge
// with the community rating when the record has no ratings.
QList<RatingIndicator> ratingBadges(const ORVXMediaModel* media);

} // namespace carouselcard

} // namespace orvane
