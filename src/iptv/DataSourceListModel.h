#pragma once

#include "model/IPTVDataSource.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvane {

// The stored playlist sources as a list model for the management sheet: each row's id, name,
// address, channel count, enabled flag, its two dates as shown, whether its switch is busy,
// and a revision that changes whenever the row's source does (the row's details are worked
// out again then, and only then).
//
// A new list with the same sources in the same order updates the rows in place, so the
// rows keep their state; any other list resets the model.
class DataSourceListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its view model")

public:
    using Sources = QList<std::shared_ptr<IPTVDataSource>>;

    enum Role
    {
        SourceIdRole = Qt::UserRole + 1,
        NameRole,
        UrlRole,
        ChannelCountRole,
        IsEnabledRole,
        CreatedTextRole,
        UpdatedTextRole,
        IsTogglingRole,
        RevisionRole,
    };

    using QAbstractListModel::QAbstractListModel;

    const Sources& sources() const { return sources_; }
    void setSources(Sources sources);
    std::shared_ptr<IPTVDataSource> source(qsizetype row) const;
    // The row of the source with this id; -1 when none has it.
    Q_INVOKABLE int rowOf(const QString& sourceId) const;
    // The row shows the source's fields as they are now.
    void sourceChanged(const IPTVDataSource& source);
    void setToggling(const QString& sourceId, bool toggling);
    // While a new value of the source's flag waits to be confirmed the row shows it; the
    // source keeps its stored value until then.
    void setPendingEnabled(const QString& sourceId, std::optional<bool> enabled);
    bool isToggling(const QString& sourceId) const { return toggling_.contains(sourceId); }

    // A date as the rows show it: the short date and time of the user's language.
    static QString dateText(const QDateTime& date);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void rowChanged(int row);

    Sources sources_;
    QSet<QString> toggling_;
    QHash<QString, bool> pendingEnabled_;
    quint64 revision_ = 0;
};

} // namespace orvane
