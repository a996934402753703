#pragma once

#include "model/ORVXMediaModel.h"

#include <QString>

namespace orvane {

// The texts of a hero banner for one featured item.
struct HeroBannerText
{
    // The first two genres joined with ", "; empty without genres.
    static QString genreText(const ORVXMediaModel& media);
    // The year and the genre text, whichever there are, joined with " · ".
    static QString subtitle(const ORVXMediaModel& media);
    // "Featured: " title ", " subtitle, for assistive technology.
    static QString accessibleName(const ORVXMediaModel& media);
    // The backdrop, else the primary image, else empty.
    static QString artwork(const ORVXMediaModel& media);
};

} // namespace orvane
