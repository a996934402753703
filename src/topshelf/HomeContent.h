#pragma once

#include "model/ORVXMediaModel.h"
#include "topshelf/TVTopShelfSectionedContent.h"

#include <QList>
#include <QString>

#include <functional>

namespace orvane {

class CacheManager;

// Turns the home recommendations the app last cached into the shelf: one row titled
// "猜你喜欢" with one poster item per recommendation, in the cached order, each opening
// the app at its item through "orvane://route/media/<key>". Holds no state: every request
// reads the row afresh. GUI thread only.
class HomeContent
{
public:
    using Completion = std::function<void(const TVTopShelfSectionedContent& content)>;

    static const QString collectionTitle;
    static const QString linkPrefix;

    // Reads through `cache`, which outlives every request; without one (no store could be
    // opened) the row is empty.
    explicit HomeContent(CacheManager* cache);

    // The items for the row as it is now.
    QList<TVTopShelfSectionedItem> makeItems() const;
    // The items for these recommendations, one each, in order.
    static QList<TVTopShelfSectionedItem> makeItems(const QList<ORVXMediaModel>& recommendations);

    // Builds the content from the event loop and calls `completion` once with it, never
    // before this returns.
    void loadTopShelfContent(Completion completion) const;

    // The id when present (an empty one too), else the title, else "".
    static QString itemKey(const ORVXMediaModel& media);
    // The link that opens the item of `key`: the key is one percent-encoded path segment,
    // so no key can add a query, a fragment or another path segment.
    static QUrl displayURL(const QString& key);
    // The address when it is an absolute http(s) URL with a host; nothing otherwise.
    static std::optional<QUrl> imageURL(const std::optional<QString>& address);

private:
    CacheManager* cache_;
};

} // namespace orvane
