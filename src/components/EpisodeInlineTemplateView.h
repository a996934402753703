#pragma once

#include "components/CardTemplateView.h"
#include "components/EpisodeInlineTemplate.h"
#include "shell/MediaItem.h"

namespace orvane {

// One episode's row, drawn by the installed inline episode style. It has no action of its
// own: the page handles `activated`.
class EpisodeInlineTemplateView : public CardTemplateView
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::MediaItem media READ media WRITE setMedia NOTIFY mediaChanged)

public:
    explicit EpisodeInlineTemplateView(QQuickItem* parent = nullptr)
        : CardTemplateView(EpisodeInlineTemplate::staticMetaObject, parent)
    {}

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

private:
    MediaItem media_;
};

} // namespace orvane
