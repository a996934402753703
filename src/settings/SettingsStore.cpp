/*
 * Passes typed reads and writes to the preference store and turns its change notices into property
 * signals. A read that finds no usable value yields the caller's fallback. A write emits nothing
 * here; the signal follows once the store announces the key and keyChanged runs the callbacks that
 * watch registered.
 */
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QThread>

namespace orvane {

SettingsStore::SettingsStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
{
    connect(&defaults_, &UserDefaults::changed, this, &SettingsStore::keyChanged);
}

bool SettingsStore::readBool(const QString& key, bool fallback) const
{
    return defaults_.boolValue(key).value_or(fallback);
}

qint64 SettingsStore::readInteger(const QString& key, qint64 fallback) const
{
    return defaults_.integer(key).value_or(fallback);
}

QString SettingsStore::readString(const QString& key, const QString& fallback) const
{
    return defaults_.string(key).value_or(fallback);
}

void SettingsStore::write(const QString& key, const QVariant& value)
{
    defaults_.setValue(key, value);
}

void SettingsStore::adoptApplicationThread()
{
    // Without an application object the store stays on the thread that built it.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && thread() != app->thread())
        moveToThread(app->thread());
}

void SettingsStore::keyChanged(const QString& key)
{
    const auto found = watchers_.constFind(key);
    if (found == watchers_.constEnd())
        return;
    for (const auto& notify : *found)
        notify();
}

} // namespace orvane

#include "moc_SettingsStore.cpp"
