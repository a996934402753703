/*
 * Serves the page's site list to a grid as a flat model with one row per site. setSites replaces
 * the whole list inside a model reset, and data reads each value from the shared record at the
 * time of the call.
 */
#include "pages/AccountSiteList.h"

#include "components/SiteItem.h"

namespace orvane {

void AccountSiteList::setSites(QList<std::shared_ptr<SiteModel>> sites)
{
    // Taken before the list is replaced: three sites swapped for three others reset the model but
    // leave countChanged unsent.
    const int before = count();
    // A reload re-reads every row into the same shared records, whose fields an edit may
    // have changed: every card is drawn again.
    beginResetModel();
    sites_ = std::move(sites);
    endResetModel();
    if (count() != before)
        Q_EMIT countChanged();
}

int AccountSiteList::indexOf(const QString& siteId) const
{
    for (qsizetype row = 0; row < sites_.size(); ++row) {
        if (sites_.at(row)->id == siteId)
            return int(row);
    }
    return -1;
}

int AccountSiteList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant AccountSiteList::data(const QModelIndex& index, int role) const
{
    // Turns away invalid, foreign and out-of-range indexes, which keeps the at() below within the
    // list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SiteModel& site = *sites_.at(index.row());
    switch (role) {
    case SiteIdRole:
        return site.id;
    case SiteRole:
        return QVariant::fromValue(SiteItem(site));
    case IsEnabledRole:
        return site.isEnabled;
    default:
        return {};
    }
}

QHash<int, QByteArray> AccountSiteList::roleNames() const
{
    return {
        {SiteIdRole, "siteId"},
        {SiteRole, "site"},
        {IsEnabledRole, "isEnabled"},
    };
}

} // namespace orvane

#include "moc_AccountSiteList.cpp"
