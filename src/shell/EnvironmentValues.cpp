/*
 * Provides the one shared instance and clamps the title bar height on reading, while the stored
 * value stays as set.
 */
#include "shell/EnvironmentValues.h"

#include "shell/QmlShared.h"

#include <algorithm>

namespace orvane {

EnvironmentValues& EnvironmentValues::shared()
{
    static EnvironmentValues instance(nullptr);
    return instance;
}

EnvironmentValues* EnvironmentValues::create(QQmlEngine*, QJSEngine*)
{
    return qmlShared(shared());
}

EnvironmentValues::EnvironmentValues(QObject* parent)
    : QObject(parent)
{}

qreal EnvironmentValues::titleBarHeight() const
{
    return std::max(titleBarHeight_, minimumTitleBarHeight);
}

void EnvironmentValues::setTitleBarHeight(qreal height)
{
    // Compares the heights readers see: going from 0 to 30 reads 40 both times and emits nothing.
    const qreal before = titleBarHeight();
    titleBarHeight_ = height;
    if (titleBarHeight() != before)
        Q_EMIT titleBarHeightChanged();
}

} // namespace orvane

#include "moc_EnvironmentValues.cpp"
