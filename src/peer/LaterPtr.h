#pragma once

#include <QObject>

#include <memory>

namespace orvane {

// Drops a QObject that may be in the middle of emitting: it says nothing more and goes once
// control is back in the event loop.
struct DeleteLater
{
    void operator()(QObject* object) const
    {
        if (!object)
            return;
        object->disconnect();
        object->deleteLater();
    }
};

template <typename T>
using LaterPtr = std::unique_ptr<T, DeleteLater>;

template <typename T>
LaterPtr<T> later(std::unique_ptr<T> object)
{
    return LaterPtr<T>(object.release());
}

} // namespace orvane
