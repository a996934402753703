/*
 * Gives QML one stored text under a key. Key, default and store can each alter what value()
 * returns, so each of the three paths emits valueChanged, while setValue() itself emits nothing
 * and relies on the store's signal.
 */
#include "settings/qml/PreferenceText.h"

#include "core/storage/UserDefaults.h"

namespace orvane {

PreferenceText::PreferenceText(QObject* parent)
    : PreferenceText(UserDefaults::standard(), parent)
{}

PreferenceText::PreferenceText(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
{
    connect(&defaults_, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == key_)
            Q_EMIT valueChanged();
    });
}

void PreferenceText::setKey(const QString& key)
{
    if (key == key_)
        return;
    key_ = key;
    Q_EMIT keyChanged();
    Q_EMIT valueChanged();
}

void PreferenceText::setDefaultValue(const QString& value)
{
    if (value == defaultValue_)
        return;
    defaultValue_ = value;
    Q_EMIT valueChanged();
}

QString PreferenceText::value() const
{
    if (key_.isEmpty())
        return defaultValue_;
    return defaults_.string(key_).value_or(defaultValue_);
}

void PreferenceText::setValue(const QString& value)
{
    // An absent entry differs from every text, so a write equal to the default is still stored.
    if (key_.isEmpty() || defaults_.string(key_) == value)
        return;
    defaults_.setValue(key_, value);
}

} // namespace orvane
