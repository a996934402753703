#pragma once

#include "downloads/Aria2Records.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The daemon's tasks as rows for the download page. A new list is merged in by gid: rows are
// updated, moved, inserted and removed one by one, never reset, so that the list's current
// row (and the focus on it) stays on the same task across polls.
class DownloadListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The download page's model owns its list.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        GidRole = Qt::UserRole + 1,
        DisplayNameRole,
        StatusRole,     // the raw text of downloadStatus()
        StatusTextRole, // as the viewer reads it
        SizeTextRole,
        ProgressRole,
        ProgressTextRole,
        SpeedTextRole,
        OperatingRole, // a pause, resume or remove of this task is under way
    };

    explicit DownloadListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows_.size()); }
    const QList<Aria2Download>& downloads() const { return rows_; }
    Q_INVOKABLE int rowOf(const QString& gid) const;

    void setDownloads(const QList<Aria2Download>& downloads);
    void setOperating(const QString& gid, bool operating);

Q_SIGNALS:
    void countChanged();

private:
    QList<Aria2Download> rows_;
    QSet<QString> operating_;
};

} // namespace orvane
