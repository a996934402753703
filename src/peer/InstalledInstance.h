#pragma once

#include <QPointer>
#include <QQmlEngine>

namespace orvane {

// The one instance of T the app installed for QML, held weakly: it is gone with its object.
template <class T>
QPointer<T>& installedInstance()
{
    static QPointer<T> instance;
    return instance;
}

// A QML singleton's instance: the installed one, which the engine must not take over, or
// without one what `make` gives, owned by the engine.
template <class T, class Make>
T* installedOr(QQmlEngine* engine, Make make)
{
    if (T* installed = installedInstance<T>().data()) {
        QQmlEngine::setObjectOwnership(installed, QQmlEngine::CppOwnership);
        return installed;
    }
    T* own = make();
    own->setParent(engine);
    return own;
}

} // namespace orvane
