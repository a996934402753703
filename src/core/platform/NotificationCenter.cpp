/*
 * Delivers named notifications to registered callbacks, either in the posting thread or queued to
 * the application's thread. post() picks the matching observers under the state's mutex and calls
 * them after releasing it. Observers are shared, so one removed meanwhile stays allocated until
 * its last delivery lets go, while its cleared active flag stops deliveries that have not begun.
 * An observer with a context ends with it: the destroyed signal leads to State::remove() through a
 * weak reference, so a context may outlive the center.
 */
#include "core/platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <vector>

namespace orvane {

struct NotificationCenter::Observer
{
    Token token = 0;
    QString name;
    QPointer<QObject> context;
    // A null QPointer looks the same for no context and for a destroyed one; this flag tells them
    // apart.
    bool hasContext = false;
    const QObject* sender = nullptr;
    Delivery delivery = Delivery::PostingThread;
    NotificationCallback callback;
    std::atomic_bool active{true};
    QMetaObject::Connection contextConnection;

    bool accepts(const Notification& notification) const
    {
        if (notification.name != name)
            return false;
        // A null sender accepts posts from any object; a post without an object reaches only such
        // observers.
        return sender == nullptr || notification.object.value<QObject*>() == sender;
    }

    void deliver(const Notification& notification) const
    {
        // Both checks are repeated here because a GUI-thread delivery runs later than the post.
        if (!active || (hasContext && context.isNull()))
            return;
        callback(notification);
    }
};

struct NotificationCenter::State
{
    QMutex mutex;
    Token lastToken = 0;
    std::vector<std::shared_ptr<Observer>> observers;

    void remove(Token token)
    {
        // Keeps the observer and whatever its callback captured alive until the lock is released:
        // a captured object's destructor may call back into the center, which would deadlock on
        // the held mutex.
        std::shared_ptr<Observer> removed;
        {
            QMutexLocker lock(&mutex);
            const auto it = std::find_if(observers.begin(), observers.end(),
                                         [token](const auto& observer) { return observer->token == token; });
            // A token may be removed twice, for instance by its owner and again when the context
            // is destroyed; the second call finds nothing.
            if (it == observers.end())
                return;
            removed = *it;
            removed->active = false;
            observers.erase(it);
        }
        QObject::disconnect(removed->contextConnection);
    }
};

NotificationCenter::NotificationCenter()
    : state_(std::make_shared<State>())
{}

NotificationCenter::~NotificationCenter()
{
    std::vector<std::shared_ptr<Observer>> observers;
    {
        QMutexLocker lock(&state_->mutex);
        observers.swap(state_->observers);
    }
    for (const auto& observer : observers) {
        // A queued delivery holds the observer and not the center, so the cleared flag is what
        // makes it do nothing once it runs.
        observer->active = false;
        QObject::disconnect(observer->contextConnection);
    }
}

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo)
{
    post(Notification{name, {}, userInfo});
}

void NotificationCenter::post(const Notification& notification)
{
    // Callbacks run on a copy of the list and without the lock, so that they may add and
    // remove observers, and so that a slow observer does not hold up other posting threads.
    std::vector<std::shared_ptr<Observer>> targets;
    {
        QMutexLocker lock(&state_->mutex);
        for (const auto& observer : state_->observers) {
            if (observer->accepts(notification))
                targets.push_back(observer);
        }
    }
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application there is no event loop to queue on, so the posting thread counts as
    // the GUI thread and delivers at once.
    const bool onGuiThread = app == nullptr || QThread::currentThread() == app->thread();
    for (const auto& observer : targets) {
        if (observer->delivery == Delivery::PostingThread || onGuiThread) {
            observer->deliver(notification);
            continue;
        }
        // The lambda owns a copy of the notification and a share of the observer, since post()
        // returns before it runs.
        QMetaObject::invokeMethod(
            app, [observer, notification] { observer->deliver(notification); }, Qt::QueuedConnection);
    }
}

NotificationCenter::Token NotificationCenter::addObserver(const QString& name, QObject* context,
                                                          Callback callback, Delivery delivery)
{
    // Adapts the callback to one that takes the whole notification and leaves the registration to
    // the other overload.
    return addObserver(
        name, context,
        [callback = std::move(callback)](const Notification& notification) {
            callback(notification.name, notification.userInfo);
        },
        delivery);
}

NotificationCenter::Token NotificationCenter::addObserver(const QString& name, QObject* context,
                                                          NotificationCallback callback, Delivery delivery,
                                                          const QObject* sender)
{
    auto observer = std::make_shared<Observer>();
    observer->name = name;
    observer->context = context;
    observer->hasContext = context != nullptr;
    observer->sender = sender;
    observer->delivery = delivery;
    observer->callback = std::move(callback);
    {
        QMutexLocker lock(&state_->mutex);
        // Drawn before the connection is made, because the destroyed handler captures it. Counting
        // starts at 1, so 0 names no observer.
        observer->token = ++state_->lastToken;
    }
    if (context != nullptr) {
        // Runs in the destroying thread, so the observer is dropped before the context's
        // memory is released.
        std::weak_ptr<State> weakState = state_;
        const Token token = observer->token;
        observer->contextConnection = QObject::connect(context, &QObject::destroyed, [weakState, token] {
            if (auto state = weakState.lock())
                state->remove(token);
        });
    }
    {
        QMutexLocker lock(&state_->mutex);
        // Listed last, so that no post meets an observer whose connection is not yet stored.
        state_->observers.push_back(observer);
    }
    // A context destroyed on another thread before the observer was listed left nothing to
    // remove at the time.
    if (observer->hasContext && observer->context.isNull())
        state_->remove(observer->token);
    return observer->token;
}

void NotificationCenter::removeObserver(Token token)
{
    // Does not wait for a callback already running in another thread, so what the callback uses
    // may still be needed after this returns.
    state_->remove(token);
}

} // namespace orvane
