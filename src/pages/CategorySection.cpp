/*
 * Pairs each library with the media list at the same index to make the home page's rows, and
 * supplies the equality by which CategorySectionsModel decides whether a row may stay.
 */
#include "pages/CategorySection.h"

#include <QCoreApplication>

#include <algorithm>

namespace orvane {

QList<CategorySection> CategorySection::rowsOf(const QList<ORVXAlbumModel>& albums,
                                               const QList<QList<ORVXMediaModel>>& albumMedias)
{
    QList<CategorySection> rows;
    // The lists can differ in length: with 5 albums and 3 media lists only indexes 0 to 2 are
    // read.
    const qsizetype known = std::min(albums.size(), albumMedias.size());
    for (qsizetype i = 0; i < known; ++i) {
        if (albumMedias[i].isEmpty())
            continue;
        const ORVXAlbumModel& album = albums[i];
        rows.append(CategorySection{album.title ? *album.title
                                                : QCoreApplication::translate("Orvane", "unknown_album"),
                                    QStringLiteral("folder"), album, albumMedias[i]});
    }
    return rows;
}

bool operator==(const CategorySection& a, const CategorySection& b)
{
    // The four-iterator std::equal compares lengths too, so a strip that gained or lost an item
    // counts as different.
    const auto sameId = [](const ORVXMediaModel& x, const ORVXMediaModel& y) { return x.id == y.id; };
    return a.title == b.title && a.album.id == b.album.id &&
           std::equal(a.items.cbegin(), a.items.cend(), b.items.cbegin(), b.items.cend(), sameId);
}

} // namespace orvane
