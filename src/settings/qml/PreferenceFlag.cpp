/*
 * Gives QML one stored Boolean under a key: value() asks the store on every read and caches
 * nothing, and setValue() leaves the change notice to the store's changed signal.
 */
#include "settings/qml/PreferenceFlag.h"

#include "core/storage/UserDefaults.h"

namespace orvane {

PreferenceFlag::PreferenceFlag(QObject* parent)
    : PreferenceFlag(UserDefaults::standard(), parent)
{}

PreferenceFlag::PreferenceFlag(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
{
    connect(&defaults_, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == key_)
            Q_EMIT valueChanged();
    });
}

void PreferenceFlag::setKey(const QString& key)
{
    if (key == key_)
        return;
    key_ = key;
    Q_EMIT keyChanged();
    Q_EMIT valueChanged();
}

void PreferenceFlag::setDefaultValue(bool value)
{
    if (value == defaultValue_)
        return;
    defaultValue_ = value;
    Q_EMIT valueChanged();
}

bool PreferenceFlag::value() const
{
    if (key_.isEmpty())
        return defaultValue_;
    return defaults_.boolValue(key_).value_or(defaultValue_);
}

void PreferenceFlag::setValue(bool value)
{
    // A key with nothing stored equals neither true nor false, so writing false over a default of
    // false still stores it, and later default changes no longer show.
    if (key_.isEmpty() || defaults_.boolValue(key_) == value)
        return;
    defaults_.setValue(key_, value);
}

} // namespace orvane
