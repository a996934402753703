#include "shell/MainWindowView.h"

#include "core/platform/Log.h"
#include "shell/AppPageProps.h"
#include "shell/ViewStore.h"

namespace orvane {

MainWindowView::MainWindowView(QQuickItem* parent)
    : QQuickItem(parent)
    , theme_(ViewStore::shared().theme())
{
    setFlag(ItemIsFocusScope);
}

void MainWindowView::setTheme(AppTheme* theme)
{
    if (theme_ == theme)
        return;
    theme_ = theme;
    Q_EMIT themeChanged();
}

void MainWindowView::componentComplete()
{
    QQuickItem::componentComplete();
    AppPageProps& props = AppPageProps::shared();
    props.statusBarHeight = 0;
    props.homeIndicatorHeight = 0;
    calculateTitleBarHeight();
}

void MainWindowView::calculateTitleBarHeight()
{
    if (!window())
        return;
    // Pages lay out on the stage, never on the window, so the stage is the viewport.
    if (theme_)
        theme_->smart().setViewport(size());
    // Nothing on this platform reserves a part of the window: every inset is zero.
    ORV_LOG("calculateTitleBarHeight()",
            QStringLiteral("tvOS safe area: top=0.0, bottom=0.0, left=0.0, right=0.0"));
}

} // namespace orvane

#include "moc_MainWindowView.cpp"

// Header-only RootPageArgs, which MainWindowView.h includes.
#include "moc_RootPageArgs.cpp"
