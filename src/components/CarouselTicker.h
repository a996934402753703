#pragma once

#include <QObject>

#include <chrono>
#include <memory>

namespace orvane {

// The carousel's repeating tick. The app uses a timer on the GUI thread's event loop; tests
// give the carousel a ticker they fire by hand, so none of them waits for real seconds.
class CarouselTicker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // A timer that also fires while the viewer scrolls: Qt's event loop has no modes.
    static std::unique_ptr<CarouselTicker> makeTimer();

    // (Re)starts with a full period: the next tick comes `period` from now.
    virtual void start(std::chrono::milliseconds period) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void ticked();
};

} // namespace orvane
