/*
 * Collects engine events for tests that look at them later from another thread. Each event is
 * stored with its type, its data and the name of the delivering thread, and one mutex guards the
 * list for writers and readers alike. Readers get copies, so a result stays valid while more
 * events arrive or the list is cleared.
 */
#pragma once

#include "engine/ORVXVideoPlayerDelegate.h"

#include <QByteArray>
#include <QList>
#include <QVariantMap>

#include <functional>
#include <mutex>
#include <optional>
#include <pthread.h>

namespace orvane::test {

// Keeps every engine event with the name of the thread it arrived on.
class RecordingDelegate final : public ORVXVideoPlayerDelegate
{
public:
    struct Event
    {
        quint64 type;
        QVariantMap data;
        QByteArray thread;
    };

    void onPlayEvent(quint64 type, const QVariantMap& data) override
    {
        // Linux limits a thread name to 16 bytes with its terminating zero, so this buffer holds
        // any of them.
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        std::lock_guard lock(mutex_);
        events_.append({type, data, QByteArray(name)});
    }

    QList<Event> events() const
    {
        std::lock_guard lock(mutex_);
        return events_;
    }

    void clear()
    {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

    // An empty function matches every event of the type. The function runs with the mutex held, so
    // it must not call back into this object.
    std::optional<Event> first(PlayEventType type,
                               const std::function<bool(const Event&)>& matches = {}) const
    {
        std::lock_guard lock(mutex_);
        for (const Event& event : events_) {
            if (event.type == quint64(type) && (!matches || matches(event)))
                return event;
        }
        return std::nullopt;
    }

    bool has(PlayEventType type, const std::function<bool(const Event&)>& matches = {}) const
    {
        return first(type, matches).has_value();
    }

private:
    mutable std::mutex mutex_;
    QList<Event> events_;
};

// The playback position an event reports, in seconds.
inline double timeOf(const RecordingDelegate::Event& event)
{
    return event.data.value("time").toDouble();
}

} // namespace orvane::test
