#pragma once

#include <QObject>
#include <QPointer>

namespace orvane {

// A box that holds one object without keeping it alive; `value()` reads null once the
// object is gone. Pages keep their navigator in one, the player page its engine. Setting
// the value publishes no change.
template <class T>
class WeakRef : public QObject
{
public:
    explicit WeakRef(T* value = nullptr, QObject* parent = nullptr)
        : QObject(parent)
        , value_(value)
    {}

    T* value() const { return value_.data(); }
    void setValue(T* value) { value_ = value; }

private:
    QPointer<T> value_;
};

} // namespace orvane
