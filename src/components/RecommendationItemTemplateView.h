#pragma once

#include "components/CardTemplateView.h"
#include "components/RecommendationItemTemplate.h"
#include "shell/MediaItem.h"

namespace orvane {

// One recommended item's card, drawn by the installed recommendation style. `tap` is sent
// once for every select press on the card, so a host's `onTap` handler is the card's action.
class RecommendationItemTemplateView : public CardTemplateView
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::MediaItem media READ media WRITE setMedia NOTIFY mediaChanged)

public:
    explicit RecommendationItemTemplateView(QQuickItem* parent = nullptr)
        : CardTemplateView(RecommendationItemTemplate::staticMetaObject, parent)
    {
        connect(this, &CardTemplateView::activated, this, &RecommendationItemTemplateView::tap);
    }

    MediaItem media() const { return media_; }
    void setMedia(const MediaItem& media)
    {
        if (media == media_)
            return;
        media_ = media;
        Q_EMIT mediaChanged();
    }

Q_SIGNALS:
    void mediaChanged();
    void tap();

private:
    MediaItem media_;
};

} // namespace orvane
