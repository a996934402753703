/*
 * Narrows the store's change signal down to one key, and announces the value anew when that key is
 * switched.
 */
#include "settings-pages/PreferenceEntry.h"

#include "core/storage/UserDefaults.h"

namespace orvane {

PreferenceEntry::PreferenceEntry(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
{
    // Compares with key_ as it is when the signal arrives, so this one connection also serves keys
    // set later.
    connect(&defaults_, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == key_)
            Q_EMIT valueChanged();
    });
}

void PreferenceEntry::setKey(const QString& key)
{
    if (key == key_)
        return;
    key_ = key;
    Q_EMIT keyChanged();
    Q_EMIT valueChanged();
}

} // namespace orvane

#include "moc_PreferenceEntry.cpp"
