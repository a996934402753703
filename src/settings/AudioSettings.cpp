/*
 * Ties two boolean switches to the preference store: the constructor links each key to its change
 * signal, and a getter and its setter share one key constant, so reading, writing and notification
 * stay on the same entry.
 */
#include "settings/AudioSettings.h"

namespace orvane {

namespace {

const QString kEnhance = QStringLiteral("app.audio.enhance");
const QString kDisable = QStringLiteral("app.audio.disable");

} // namespace

AudioSettings::AudioSettings(UserDefaults& defaults, QObject* parent)
    : SettingsStore(defaults, parent)
{
    watch(kEnhance, &AudioSettings::audioEnhanceChanged);
    watch(kDisable, &AudioSettings::audioDisableChanged);
}

AudioSettings& AudioSettings::shared()
{
    return sharedInstance<AudioSettings>();
}

bool AudioSettings::audioEnhance() const
{
    // False goes along as the fallback value.
    return readBool(kEnhance, false);
}

void AudioSettings::setAudioEnhance(bool value)
{
    write(kEnhance, value);
}

bool AudioSettings::audioDisable() const
{
    return readBool(kDisable, false);
}

void AudioSettings::setAudioDisable(bool value)
{
    write(kDisable, value);
}

} // namespace orvane

#include "moc_AudioSettings.cpp"
