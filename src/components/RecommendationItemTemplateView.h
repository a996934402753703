#pragma once

#include "components/MediaTemplateView.h"
#include "components/RecommendationItemTemplate.h"

namespace orvane {

// One recommended item's card, drawn by the installed recommendation style. `tap` is sent
// once for every select press on the card, so a host's `onTap` handler is the card's action.
class RecommendationItemTemplateView : public MediaTemplateView
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RecommendationItemTemplateView(QQuickItem* parent = nullptr)
        : MediaTemplateView(RecommendationItemTemplate::staticMetaObject, parent)
    {
        connect(this, &CardTemplateView::activated, this, &RecommendationItemTemplateView::tap);
    }

Q_SIGNALS:
    void tap();
};

} // namespace orvane
