#pragma once

#include <QCoreApplication>
#include <QQmlEngine>

namespace orvane {

// A shared instance handed to QML as a singleton: the engine must not take it over.
template <class T>
T* qmlShared(T& instance)
{
    QQmlEngine::setObjectOwnership(&instance, QQmlEngine::CppOwnership);
    return &instance;
}

} // namespace orvane
