/*
 * Turns models and albums into values QML can hold, keeping no state of its own. Both halves of
 * the recommendation split count the list afresh, so they fit together only while it stays
 * unchanged between the calls.
 */
#include "pages/HomePageSupport.h"

#include "shell/AlbumPageArgs.h"
#include "shell/MediaListModel.h"
#include "shell/RouteArg.h"
#include "shell/ViewStore.h"

#include <algorithm>

namespace orvane {

namespace {

constexpr qsizetype kColumnCards = 3;

// Copies the rows from `from` up to but not including `to`; the caller must have checked the model
// and the range.
QVariantList itemsOf(const MediaListModel* model, qsizetype from, qsizetype to)
{
    QVariantList items;
    for (qsizetype i = from; i < to; ++i)
        items.append(QVariant::fromValue(MediaItem(model->items()[i])));
    return items;
}

} // namespace

double HomePageSupport::sideColumnWidth(double viewportWidth)
{
    // The floor takes over below a viewport of 310, where 0.4 * 310 - 100 = 24.
    return std::max(24.0, viewportWidth * 0.4 - 100);
}

QVariantList HomePageSupport::carouselItems(MediaListModel* recommendations)
{
    const qsizetype n = recommendations ? recommendations->items().size() : 0;
    if (n < kColumnCards)
        return {};
    // With five items the carousel takes rows 0 and 1 and the column rows 2 to 4; with exactly
    // three, n - 3 would be 0 and leave the carousel empty.
    return itemsOf(recommendations, 0, n == kColumnCards ? n : n - kColumnCards);
}

QVariantList HomePageSupport::columnItems(MediaListModel* recommendations)
{
    const qsizetype n = recommendations ? recommendations->items().size() : 0;
    if (n < kColumnCards)
        return {};
    return itemsOf(recommendations, n - kColumnCards, n);
}

QVariant HomePageSupport::mediaRoute(const MediaItem& item, const QString& ns)
{
    return QVariant::fromValue(RouteArg(QVariant::fromValue(item), QStringLiteral("media-") + item.id(), ns));
}

QVariant HomePageSupport::albumRoute(const QVariant& album)
{
    return QVariant::fromValue(AlbumPageArgs(album.value<ORVXAlbumModel>()));
}

void HomePageSupport::readAlbumAhead(const QVariant& album)
{
    if (const std::optional<QString> id = album.value<ORVXAlbumModel>().id)
        ViewStore::shared().readAlbumAhead(*id);
}

void HomePageSupport::forgetAlbumReadAhead(const QVariant& album)
{
    if (const std::optional<QString> id = album.value<ORVXAlbumModel>().id)
        ViewStore::shared().forgetAlbumReadAhead(*id);
}

void HomePageSupport::refreshAllPageData()
{
    // The qualifier picks the namespace's function; the bare name would find this method and call
    // itself without end.
    orvane::refreshAllPageData();
}

} // namespace orvane

#include "moc_HomePageSupport.cpp"
