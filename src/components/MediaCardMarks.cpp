/*
 * Turns an item's optional count and rating into card labels, leaving unset whatever is not to be
 * shown.
 */
#include "components/MediaCardMarks.h"

namespace orvane {

MediaCardMarks MediaCardMarks::of(const ORVXMediaModel& item, bool showUnwatchCount, bool showMediaRating)
{
    MediaCardMarks marks;
    if (showUnwatchCount && item.userData && item.userData->unplayedItemCount &&
        *item.userData->unplayedItemCount >= 1)
        marks.badge = QString::number(*item.userData->unplayedItemCount);
    // Rounded to one decimal: 7.46 gives "7.5" and 8 gives "8.0".
    if (showMediaRating && item.communityRating && *item.communityRating > 0)
        marks.ribbon = QString::number(double(*item.communityRating), 'f', 1);
    return marks;
}

} // namespace orvane
