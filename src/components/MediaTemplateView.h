#pragma once

#include "components/CardTemplateView.h"
#include "shell/MediaItem.h"

namespace orvane {

// A card view of one media item, for the families whose data is the item alone.
class MediaTemplateView : public CardTemplateView
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(orvane::MediaItem media READ media WRITE setMedia NOTIFY mediaChanged)

public:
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

protected:
    using CardTemplateView::CardTemplateView;

private:
    MediaItem media_;
};

} // namespace orvane
