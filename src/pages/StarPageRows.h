#pragma once

#include "shell/StarPageData.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace orvane {

// The favourites page's three grids (films, series, episodes, in this order) cut into rows
// of as many cards as the page's width holds, so one vertical list can show thousands of
// favourites while making only the rows on screen. Each grid's column count follows the
// adaptive rule: as many columns of the minimum width as fit with their spacing, at least one.
// The rows are cut again whenever a list of the data or the width changes.
class StarPageRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::StarPageData* pageData READ pageData WRITE setPageData NOTIFY pageDataChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(int posterColumns READ posterColumns NOTIFY columnsChanged)
    Q_PROPERTY(int episodeColumns READ episodeColumns NOTIFY columnsChanged)

public:
    enum Role
    {
        KindRole = Qt::UserRole + 1,
        ItemsRole,
        SectionStartRole,
    };

    // The grids' columns: films and series 220 to 332 wide, 16 apart; episodes at least 320
    // wide, 12 apart.
    static constexpr qreal posterMinimum = 220;
    static constexpr qreal posterSpacing = 16;
    static constexpr qreal episodeMinimum = 320;
    static constexpr qreal episodeSpacing = 12;

    explicit StarPageRows(QObject* parent = nullptr);

    static int columnCount(qreal width, qreal minimum, qreal spacing);

    StarPageData* pageData() const { return data_; }
    void setPageData(StarPageData* data);
    qreal width() const { return width_; }
    void setWidth(qreal width);
    int posterColumns() const { return columnCount(width_, posterMinimum, posterSpacing); }
    int episodeColumns() const { return columnCount(width_, episodeMinimum, episodeSpacing); }

    // Where the item with that id is now: {"row", "column"}; empty when it is not shown (or
    // the id is empty).
    Q_INVOKABLE QVariantMap locate(const QString& id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void pageDataChanged();
    void widthChanged();
    void columnsChanged();

private:
    // One row: a slice of one grid's list.
    struct Row
    {
        int grid = 0;
        qsizetype first = 0;
        qsizetype count = 0;
    };

    const MediaListModel* gridList(int grid) const;
    void rebuild();

    QPointer<StarPageData> data_;
    qreal width_ = 0;
    std::vector<Row> rows_;
};

} // namespace orvane
