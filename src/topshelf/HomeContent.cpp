/*
 * Builds the shelf's content from the cached recommendations and hands it to a callback.
 * loadTopShelfContent queues the work on the application's event loop; there makeItems reads the
 * cached list and turns each model into an item. The item's key serves both its identifier and its
 * link, so the two stay in step. Nothing is delivered until the event loop runs.
 */
#include "topshelf/HomeContent.h"

#include "core/database/CacheManager.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace orvane {

const QString HomeContent::collectionTitle = QStringLiteral("猜你喜欢");
const QString HomeContent::linkPrefix = QStringLiteral("orvane://route/media/");

HomeContent::HomeContent(CacheManager* cache)
    : cache_(cache)
{}

QList<TVTopShelfSectionedItem> HomeContent::makeItems() const
{
    if (!cache_)
        return {};
    // A cache with no recommendations stored gives an empty list, so the shelf keeps its titled
    // row with no items.
    return makeItems(
        cache_->getSync<QList<ORVXMediaModel>>(homecache::recommendation).value_or(QList<ORVXMediaModel>()));
}

QList<TVTopShelfSectionedItem> HomeContent::makeItems(const QList<ORVXMediaModel>& recommendations)
{
    QList<TVTopShelfSectionedItem> items;
    items.reserve(recommendations.size());
    for (const ORVXMediaModel& media : recommendations) {
        const QString key = itemKey(media);
        items.append({
            .identifier = QStringLiteral("item-") + key,
            .title = media.title,
            .imageShape = TVTopShelfSectionedItem::ImageShape::Poster,
            .imageURL = imageURL(media.image ? media.image->primary : std::nullopt),
            .displayAction = TVTopShelfAction{displayURL(key)},
        });
    }
    return items;
}

void HomeContent::loadTopShelfContent(Completion completion) const
{
    // Queued even when called on the GUI thread, so the caller never sees the completion
    // run inside this call.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [content = *this, completion = std::move(completion)] {
            // The lambda holds its own copy of this object, so the HomeContent may be gone by now,
            // but the cache it points to must still exist.
            TVTopShelfItemCollection collection{.title = collectionTitle, .items = content.makeItems()};
            completion(TVTopShelfSectionedContent{.sections = {std::move(collection)}});
        },
        Qt::QueuedConnection);
}

QString HomeContent::itemKey(const ORVXMediaModel& media)
{
    if (media.id)
        return *media.id;
    return media.title.value_or(QString());
}

QUrl HomeContent::displayURL(const QString& key)
{
    // A slash in the key is encoded too: "a/b" ends the link as "a%2Fb", still one segment.
    return QUrl(linkPrefix + QString::fromLatin1(QUrl::toPercentEncoding(key)), QUrl::StrictMode);
}

std::optional<QUrl> HomeContent::imageURL(const std::optional<QString>& address)
{
    if (!address || address->isEmpty())
        return std::nullopt;
    // Tolerant, as the image loader reads addresses: a blank in a query is still an address.
    const QUrl url(*address);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return std::nullopt;
    return url;
}

} // namespace orvane
