#pragma once

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace orvane {

// One named thread that runs submitted work in order, one item at a time.
class SerialQueue
{
public:
    explicit SerialQueue(const QByteArray& name);
    ~SerialQueue(); // work still queued is dropped
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> work);
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

    // The process-wide queue "mpv" on which libmpv engines drain their events.
    static SerialQueue& mpv();

private:
    void run(const QByteArray& name);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace orvane
