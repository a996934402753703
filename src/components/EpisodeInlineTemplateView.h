#pragma once

#include "components/EpisodeInlineTemplate.h"
#include "components/MediaTemplateView.h"

namespace orvane {

// One episode's row, drawn by the installed inline episode style. It has no action of its
// own: the page handles `activated`.
class EpisodeInlineTemplateView : public MediaTemplateView
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit EpisodeInlineTemplateView(QQuickItem* parent = nullptr)
        : MediaTemplateView(EpisodeInlineTemplate::staticMetaObject, parent)
    {}
};

} // namespace orvane
