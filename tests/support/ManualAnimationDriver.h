#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QVariantAnimation>

namespace orvane::test {

// Drives every animation of the GUI thread by hand, in 16 ms frames.
class ManualAnimationDriver : public QAnimationDriver
{
public:
    ManualAnimationDriver()
    {
        install();
        // When only pauses are left running, Qt stops the driver and ends the pause with a
        // wall-clock timer instead, so a show that ends on a pause would end whenever the
        // machine got there. An animation that always runs keeps every pause on this clock.
        ticking_.setStartValue(0);
        ticking_.setEndValue(1);
        ticking_.setDuration(1000);
        ticking_.setLoopCount(-1);
        ticking_.start();
    }
    ~ManualAnimationDriver() override
    {
        ticking_.stop();
        uninstall();
    }

    void run(qint64 milliseconds)
    {
        for (qint64 end = elapsed_ + milliseconds; elapsed_ < end;) {
            elapsed_ += 16;
            advance();
            QCoreApplication::processEvents();
        }
    }
    // One frame and nothing else: what it queues waits for the next turn of the event loop.
    void frame()
    {
        elapsed_ += 16;
        advance();
    }
    qint64 elapsed() const override { return elapsed_; }

private:
    qint64 elapsed_ = 0;
    QVariantAnimation ticking_;
};

} // namespace orvane::test
