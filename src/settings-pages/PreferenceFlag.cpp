/*
 * Reads and writes a Boolean under the entry's key. A write emits nothing here; valueChanged comes
 * back through the store's change signal in the base class.
 */
#include "settings-pages/PreferenceFlag.h"

#include "core/storage/UserDefaults.h"

namespace orvane {

PreferenceFlag::PreferenceFlag(QObject* parent)
    : PreferenceFlag(UserDefaults::standard(), parent)
{}

PreferenceFlag::PreferenceFlag(UserDefaults& defaults, QObject* parent)
    : PreferenceEntry(defaults, parent)
{}

void PreferenceFlag::setDefaultValue(bool value)
{
    if (value == defaultValue_)
        return;
    defaultValue_ = value;
    Q_EMIT valueChanged();
}

bool PreferenceFlag::value() const
{
    if (key().isEmpty())
        return defaultValue_;
    return defaults().boolValue(key()).value_or(defaultValue_);
}

void PreferenceFlag::setValue(bool value)
{
    // An unset key equals neither value, so writing false over a default of false still stores it.
    if (key().isEmpty() || defaults().boolValue(key()) == value)
        return;
    defaults().setValue(key(), value);
}

} // namespace orvane

#include "moc_PreferenceFlag.cpp"
