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
    void setValue(const std::shared_ptr<ORVXVideoPlayer>& value) { value_ = value; }

private:
    std::weak_ptr<ORVXVideoPlayer> value_;
};

} // namespace orvane
