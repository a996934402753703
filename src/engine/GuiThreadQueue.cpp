#include "engine/GuiThreadQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <deque>
#include <mutex>

namespace orvane {

namespace {

std::mutex& pendingMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::deque<std::function<void()>>& pending()
{
    static std::deque<std::function<void()>> queue;
    return queue;
}

bool runOne()
{
    std::function<void()> work;
    {
        std::lock_guard lock(pendingMutex());
        if (pending().empty())
            return false;
        work = std::move(pending().front());
        pending().pop_front();
    }
    work();
    return true;
}

} // namespace

bool GuiThreadQueue::isGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || app->thread() == QThread::currentThread();
}

void GuiThreadQueue::async(std::function<void()> work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        work();
        return;
    }
    {
        std::lock_guard lock(pendingMutex());
        pending().push_back(std::move(work));
    }
    // One posted call per item keeps the order and never runs an item twice.
    QMetaObject::invokeMethod(
        app, [] { runOne(); }, Qt::QueuedConnection);
}

bool GuiThreadQueue::runPending()
{
    bool ran = false;
    // Work that queues more runs that too; the posted calls left behind find nothing.
    while (runOne())
        ran = true;
    return ran;
}

} // namespace orvane
