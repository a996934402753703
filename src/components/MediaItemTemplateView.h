/*
 * Holds the media item a card shows and passes the media family's meta-object to the card base
 * class, tying the view to that family's style.
 */
#pragma once

#include "components/CardTemplateView.h"
#include "components/MediaItemTemplate.h"
#include "shell/MediaItem.h"

namespace orvane {

// One media item's card, drawn by the installed media style.
class MediaItemTemplateView : public CardTemplateView
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::MediaItem item READ item WRITE setItem NOTIFY itemChanged)

public:
    explicit MediaItemTemplateView(QQuickItem* parent = nullptr)
        : CardTemplateView(MediaItemTemplate::staticMetaObject, parent)
    {}

    MediaItem item() const { return item_; }
    void setItem(const MediaItem& item)
    {
        // Setting an equal item emits nothing, so bindings on it are not evaluated again.
        if (item == item_)
            return;
        item_ = item;
        Q_EMIT itemChanged();
    }

Q_SIGNALS:
    void itemChanged();

private:
    MediaItem item_;
};

} // namespace orvane
