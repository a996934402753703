/*
 * Maps a scroll position to a dot index and to whether the capsule is drawn.
 */
#include "components/PageIndicatorLayout.h"

#include <cmath>

namespace orvane {

int PageIndicatorLayout::currentDot(qreal offsetX, int count)
{
    if (!std::isfinite(offsetX))
        return -1;
    // std::round rounds halves away from zero.
    const double page = std::round(offsetX);
    // -0.4 rounds to -0.0 and still gives page 0.
    return page >= 0 && page < count ? int(page) : -1;
}

bool PageIndicatorLayout::capsuleShown(qreal offsetX)
{
    return std::isfinite(offsetX);
}

} // namespace orvane

#include "moc_PageIndicatorLayout.cpp"
