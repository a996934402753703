#pragma once

#include <QJSEngine>

namespace orvane {

// What a QML singleton's create() returns for a class with one shared instance: that
// instance, which no engine may delete.
template <class T>
T* sharedQmlSingleton()
{
    T* instance = &T::shared();
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

} // namespace orvane
