/*
 * Reads and writes a text under the entry's key, leaving it to the base class to announce a write
 * once the store reports it.
 */
#include "settings-pages/PreferenceText.h"

#include "core/storage/UserDefaults.h"

namespace orvane {

PreferenceText::PreferenceText(QObject* parent)
    : PreferenceText(UserDefaults::standard(), parent)
{}

PreferenceText::PreferenceText(UserDefaults& defaults, QObject* parent)
    : PreferenceEntry(defaults, parent)
{}

void PreferenceText::setDefaultValue(const QString& value)
{
    if (value == defaultValue_)
        return;
    defaultValue_ = value;
    // Sent even when a stored text hides the default, since the defaultValue property shares this
    // signal.
    Q_EMIT valueChanged();
}

QString PreferenceText::value() const
{
    if (key().isEmpty())
        return defaultValue_;
    return defaults().string(key()).value_or(defaultValue_);
}

void PreferenceText::setValue(const QString& value)
{
    // Without a key the write is dropped. An unset key differs from an empty text, so an empty
    // text can be stored.
    if (key().isEmpty() || defaults().string(key()) == value)
        return;
    defaults().setValue(key(), value);
}

} // namespace orvane

#include "moc_PreferenceText.cpp"
