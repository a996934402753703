#pragma once

#include <QQuickItem>

#include <memory>
#include <utility>

namespace orvane {

// A Qt Quick item owned through std::shared_ptr, for items that an engine holds besides
// the scene. The last owner may let go on any thread, so the item is deleted later on
// its own (the GUI) thread.
template <class T, class... Args>
std::shared_ptr<T> makeQuickItem(Args&&... args)
{
    return std::shared_ptr<T>(new T(std::forward<Args>(args)...), [](T* item) { item->deleteLater(); });
}

} // namespace orvane
