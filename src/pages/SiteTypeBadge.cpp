/*
 * Parses the raw text into the site type and leaves the item's other two arguments empty.
 */
#include "pages/SiteTypeBadge.h"

namespace orvane {

SiteItem SiteTypeBadge::badge(const QString& rawType)
{
    return SiteItem({}, {}, SiteModel::siteTypeFromRawValue(rawType).value_or(SiteModel::SiteType::emby));
}

} // namespace orvane

#include "moc_SiteTypeBadge.cpp"
