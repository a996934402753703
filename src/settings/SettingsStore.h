#pragma once

#include "core/storage/UserDefaults.h"
#include "settings/RawValue.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <vector>

namespace orvane {

// The common ground of the settings stores: every value lives in a preference store under
// its own key and is read afresh on each get, so a write made through any other path is
// seen at once. A key that is absent, holds another type or (for an enumeration) a text
// that is no raw value reads as the default, and the default is never written back.
// A change of a watched key, by whoever made it, emits the property's change signal.
class SettingsStore : public QObject
{
    Q_OBJECT

public:
    UserDefaults& defaults() const { return defaults_; }

protected:
    explicit SettingsStore(UserDefaults& defaults, QObject* parent = nullptr);

    // Emits `signal` whenever `key` changes in the preference store.
    template <typename Store>
    void watch(const QString& key, void (Store::*signal)())
    {
        watchers_[key].push_back([this, signal] { Q_EMIT(static_cast<Store*>(this)->*signal)(); });
    }

    bool readBool(const QString& key, bool fallback) const;
    qint64 readInteger(const QString& key, qint64 fallback) const;
    QString readString(const QString& key, const QString& fallback) const;

    template <RawValueEnum E>
    E readEnum(const QString& key, E fallback) const
    {
        if (const auto text = defaults_.string(key)) {
            if (const auto value = fromRawValue<E>(*text))
                return *value;
        }
        return fallback;
    }

    void write(const QString& key, const QVariant& value);

    template <RawValueEnum E>
    void writeEnum(const QString& key, E value)
    {
        write(key, rawValue(value));
    }

    // The one instance of a store over the standard preferences. Whichever thread asks
    // first, the store belongs to the application's thread, so its signals reach QML.
    template <typename Store>
    static Store& sharedInstance()
    {
        static Store instance(UserDefaults::standard());
        static const bool adopted = (instance.adoptApplicationThread(), true);
        Q_UNUSED(adopted);
        return instance;
    }

private:
    void adoptApplicationThread();
    void keyChanged(const QString& key);

    UserDefaults& defaults_;
    QHash<QString, std::vector<std::function<void()>>> watchers_;
};

} // namespace orvane
