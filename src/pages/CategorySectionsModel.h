#pragma once

#include "pages/CategorySection.h"
#include "shell/HomePageData.h"
#include "shell/MediaListModel.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The library rows of the home page, following the home data's libraries and latest items.
// A row is replaced only when it no longer equals the row at its position, so a reload that
// changes nothing visible keeps every row's delegate, its cards and their pictures.
class CategorySectionsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::HomePageData* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        TitleRole = Qt::UserRole + 1,
        IconRole,
        AlbumRole,
        AlbumIdRole,
        ItemsRole,
    };

    explicit CategorySectionsModel(QObject* parent = nullptr);
    ~CategorySectionsModel() override;

    HomePageData* source() const { return source_; }
    void setSource(HomePageData* source);

    int count() const { return int(rows_.size()); }
    const CategorySection& section(int row) const { return rows_.at(row).section; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void sourceChanged();
    void countChanged();

private:
    struct Row
    {
        CategorySection section;
        MediaListModel* items = nullptr;
    };

    void update();
    Row makeRow(CategorySection section);
    void releaseRow(Row& row);

    QPointer<HomePageData> source_;
    QList<Row> rows_;
    QList<QMetaObject::Connection> connections_;
};

} // namespace orvane
