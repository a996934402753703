/*
 * Replaces the site list, the selection or the sheet flag, storing each value before its signal so
 * a directly connected slot reads the new one.
 */
#include "shell/SitePageData.h"

namespace orvane {

void SitePageData::setSites(QList<std::shared_ptr<SiteModel>> sites)
{
    sites_ = std::move(sites);
    Q_EMIT sitesChanged();
}

void SitePageData::setSelectedSiteId(std::optional<QString> id)
{
    selectedSiteId_ = std::move(id);
    Q_EMIT selectedSiteIdChanged();
}

void SitePageData::setShowingAddSiteSheet(bool showing)
{
    showingAddSiteSheet_ = showing;
    Q_EMIT showingAddSiteSheetChanged();
}

} // namespace orvane

#include "moc_SitePageData.cpp"
