#pragma once

#include <QObject>

#include <memory>

namespace orvane {

class ORVXVideoPlayer;

// A box that holds an engine without keeping it alive; value() is null once the engine is
// gone. The player page keeps its engine in one and its view model another; the view host
// fills both.
class WeakPlayerRef : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    std::shared_ptr<ORVXVideoPlayer> value() const { return value_.lock(); }
    void setValue(const std::shared_ptr<ORVXVideoPlayer>& value)
    {
        if (value_.lock() == value)
            return;
        value_ = value;
        Q_EMIT valueChanged();
    }

Q_SIGNALS:
    // Another engine, or none, is held.
    void valueChanged();

private:
    std::weak_ptr<ORVXVideoPlayer> value_;
};

} // namespace orvane
