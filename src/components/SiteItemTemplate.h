#pragma once

#include "components/CardTemplateStyle.h"

namespace orvane {

// The site card family: `SiteItemTemplate.style` installs the look of every
// SiteItemTemplateView inside an item (SiteItemCardStyle on the account page).
class SiteItemTemplate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Only its attached style is used")
    QML_ATTACHED(orvane::CardTemplateStyle)

public:
    static CardTemplateStyle* qmlAttachedProperties(QObject* object) { return new CardTemplateStyle(object); }
};

} // namespace orvane
