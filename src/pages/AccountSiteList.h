#pragma once

#include "model/SiteModel.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane {

// The account page's own copy of the site list, as its grid reads it. It changes only when
// the page reloads it, so sites the store changes meanwhile keep their cards until then.
class AccountSiteList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The account page owns its site list")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        SiteIdRole = Qt::UserRole + 1,
        // The card's SiteItem.
        SiteRole,
        IsEnabledRole,
    };

    using QAbstractListModel::QAbstractListModel;

    const QList<std::shared_ptr<SiteModel>>& sites() const { return sites_; }
    void setSites(QList<std::shared_ptr<SiteModel>> sites);

    int count() const { return int(sites_.size()); }
    // The row of the site with that id; -1 when none has it.
    Q_INVOKABLE int indexOf(const QString& siteId) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<std::shared_ptr<SiteModel>> sites_;
};

} // namespace orvane
