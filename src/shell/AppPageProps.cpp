/*
 * Keeps one set of layout metrics for C++ and QML: create() passes on the same object that
 * shared() returns, so a write from either side reaches the pages bound to it.
 */
#include "shell/AppPageProps.h"

#include "shell/QmlShared.h"

namespace orvane {

AppPageProps& AppPageProps::shared()
{
    static AppPageProps* props = new AppPageProps(qApp);
    return *props;
}

AppPageProps* AppPageProps::create(QQmlEngine*, QJSEngine*)
{
    return qmlShared(shared());
}

AppPageProps::AppPageProps(QObject* parent)
    : QObject(parent)
{}

void AppPageProps::setKScrollContentTopMargin(double value)
{
    // Like the other setters here, this one announces even an unchanged value, so a handler that
    // writes the metric back on its own signal would call itself without end.
    kScrollContentTopMargin_ = value;
    Q_EMIT kScrollContentTopMarginChanged();
}

void AppPageProps::setKScrollContentBottomMargin(double value)
{
    kScrollContentBottomMargin_ = value;
    Q_EMIT kScrollContentBottomMarginChanged();
}

void AppPageProps::setKAppNavigationBarHeight(double value)
{
    kAppNavigationBarHeight_ = value;
    Q_EMIT kAppNavigationBarHeightChanged();
}

void AppPageProps::setKAppNavigationBarOffsetX(double value)
{
    kAppNavigationBarOffsetX_ = value;
    Q_EMIT kAppNavigationBarOffsetXChanged();
}

void AppPageProps::setSafeAreaInsets(const QMarginsF& insets)
{
    safeAreaInsets_ = insets;
    Q_EMIT safeAreaInsetsChanged();
}

} // namespace orvane

#include "moc_AppPageProps.cpp"
