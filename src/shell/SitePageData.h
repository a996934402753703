/*
 * Keeps the site list, the selected site's id and the sheet flag as independent values: each
 * setter changes one of them and emits that one's signal.
 */
#pragma once

#include "model/SiteModel.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace orvane {

// A site list with a selection and a sheet flag. Every assignment announces a change.
class SitePageData : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const QList<std::shared_ptr<SiteModel>>& sites() const { return sites_; }
    void setSites(QList<std::shared_ptr<SiteModel>> sites);
    // Holds no value when nothing is selected; setSites() leaves it as it was.
    const std::optional<QString>& selectedSiteId() const { return selectedSiteId_; }
    void setSelectedSiteId(std::optional<QString> id);
    bool showingAddSiteSheet() const { return showingAddSiteSheet_; }
    void setShowingAddSiteSheet(bool showing);

Q_SIGNALS:
    void sitesChanged();
    void selectedSiteIdChanged();
    void showingAddSiteSheetChanged();

private:
    // Shared ownership: a site stays alive here while listed.
    QList<std::shared_ptr<SiteModel>> sites_;
    std::optional<QString> selectedSiteId_;
    bool showingAddSiteSheet_ = false;
};

} // namespace orvane
