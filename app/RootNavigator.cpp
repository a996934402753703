#include "RootNavigator.h"

#include <QQmlEngine>

namespace orvane {

RootNavigator::RootNavigator(QQmlEngine& engine)
    : engine_(&engine)
{}

void RootNavigator::navigate(const QVariant&) {}

void RootNavigator::back()
{
    // As Qt.quit() from QML: the engine's owner decides how the application ends.
    if (engine_)
        Q_EMIT engine_->quit();
}

} // namespace orvane
