#pragma once

#include "model/ORVXAlbumModel.h"
#include "model/ORVXMediaModel.h"

#include <QList>
#include <QString>

namespace orvane {

// One library row of the home page: its header text and symbol, the library its header
// button opens, and the latest items of its strip.
struct CategorySection
{
    QString title;
    QString icon;
    ORVXAlbumModel album;
    QList<ORVXMediaModel> items;

    // The rows of the libraries that have latest items, in library order. A library past the
    // end of `albumMedias` (a load still running) or with an empty list has no row.
    static QList<CategorySection> rowsOf(const QList<ORVXAlbumModel>& albums,
                                         const QList<QList<ORVXMediaModel>>& albumMedias);

    // Same title, same library id and the same item ids in the same order: the row then
    // looks the same, whatever else the items' records say.
    friend bool operator==(const CategorySection& a, const CategorySection& b);
};

} // namespace orvane
