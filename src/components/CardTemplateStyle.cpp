/*
 * Holds one card style and signals only when a different one is set.
 */
#include "components/CardTemplateStyle.h"

namespace orvane {

void CardTemplateStyle::setStyle(QQmlComponent* style)
{
    if (style_ == style)
        return;
    style_ = style;
    Q_EMIT styleChanged();
}

} // namespace orvane

#include "moc_CardTemplateStyle.cpp"
