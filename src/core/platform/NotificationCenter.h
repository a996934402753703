#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace orvane {

// One announcement: a plain string name, the object it came from (usually the sender as a
// QObject*, for a few announcements a value; often empty) and a user-info map.
struct Notification
{
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

// Process-wide announcements by plain string name. Any thread may post. Observers run on the
// posting thread, or on the GUI thread when they ask for it, and the poster never waits for a
// GUI-thread observer queued from another thread. An observer may add or remove observers
// (itself included) from inside its callback.
class NotificationCenter
{
public:
    enum class Delivery
    {
        PostingThread,
        GuiThread,
    };

    // Names one registration; 0 never does.
    using Token = quint64;
    using Callback = std::function<void(const QString& name, const QVariantMap& userInfo)>;
    using NotificationCallback = std::function<void(const Notification& notification)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    void post(const QString& name, const QVariantMap& userInfo = {});
    void post(const Notification& notification);

    // The observer lives until removeObserver() or until `context` is destroyed; a null
    // context means only removeObserver() ends it. With a `sender`, only notifications whose
    // object is that QObject reach the callback.
    Token addObserver(const QString& name, QObject* context, Callback callback,
                      Delivery delivery = Delivery::PostingThread);
    Token addObserver(const QString& name, QObject* context, NotificationCallback callback,
                      Delivery delivery = Delivery::PostingThread, const QObject* sender = nullptr);

    // Deliveries that have not begun when this returns, queued ones included, skip the
    // callback; one already running on another thread may still finish. Unknown tokens are
    // ignored.
    void removeObserver(Token token);

private:
    struct Observer;
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace orvane
