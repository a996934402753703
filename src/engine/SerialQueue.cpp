/*
 * Runs queued work on one thread: async() appends under the mutex and wakes run(), which takes the
 * front item and calls it with the mutex released, so work may queue more work. The destructor
 * drops what is waiting, lets the item in progress finish and joins the thread, so it must not run
 * on the queue's own thread.
 */
#include "engine/SerialQueue.h"

#include <pthread.h>

namespace orvane {

SerialQueue::SerialQueue(const QByteArray& name)
    : thread_([this, name] { run(name); })
{}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        work_.clear();
    }
    wake_.notify_one();
    thread_.join();
}

SerialQueue& SerialQueue::mpv()
{
    static SerialQueue queue("mpv");
    return queue;
}

void SerialQueue::async(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        work_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void SerialQueue::run(const QByteArray& name)
{
    // Linux takes at most 15 bytes and a closing zero here; a longer name would be refused, not
    // shortened.
    pthread_setname_np(pthread_self(), name.left(15).constData());
    for (;;) {
        std::function<void()> next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
            if (stopping_)
                return;
            next = std::move(work_.front());
            work_.pop_front();
        }
        next();
    }
}

} // namespace orvane
