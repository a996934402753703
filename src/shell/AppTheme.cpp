/*
 * Holds the theme state that pages bind to, starting with a default background as a child object,
 * which setStyle() can swap for another.
 */
#include "shell/AppTheme.h"

namespace orvane {

AppTheme::AppTheme(QObject* parent)
    : QObject(parent)
    , style_(new PageBackground(this))
{}

void AppTheme::setStyle(PageBackground* style)
{
    if (!style)
        return;
    PageBackground* old = style_;
    style->setParent(this);
    style_ = style;
    Q_EMIT styleChanged();
    // Setting the current background again emits styleChanged but must not delete the object still
    // in use.
    if (old && old != style)
        old->deleteLater();
}

void AppTheme::setAllowUpdateBackground(bool allow)
{
    allowUpdateBackground_ = allow;
    Q_EMIT allowUpdateBackgroundChanged();
}

void AppTheme::setViewport(const QSizeF& size)
{
    viewport_ = size;
    Q_EMIT viewportChanged();
}

void AppTheme::SmartProxy::setViewport(const QSizeF& size)
{
    if (target_.viewport() != size)
        target_.setViewport(size);
}

} // namespace orvane

#include "moc_AppTheme.cpp"
