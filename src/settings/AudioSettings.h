#pragma once

#include "settings/SettingsStore.h"

namespace orvane {

// The two audio switches. The engines read the disable switch when they set themselves
// up; the enhance switch is stored and shown only.
class AudioSettings : public SettingsStore
{
    Q_OBJECT
    Q_PROPERTY(bool audioEnhance READ audioEnhance WRITE setAudioEnhance NOTIFY audioEnhanceChanged)
    Q_PROPERTY(bool audioDisable READ audioDisable WRITE setAudioDisable NOTIFY audioDisableChanged)

public:
    explicit AudioSettings(UserDefaults& defaults, QObject* parent = nullptr);

    static AudioSettings& shared();

    bool audioEnhance() const;
    void setAudioEnhance(bool value);
    bool audioDisable() const;
    void setAudioDisable(bool value);

    // The names the libvlc engine asks by.
    bool enhanceAudio() const { return audioEnhance(); }
    bool disableAudio() const { return audioDisable(); }

Q_SIGNALS:
    void audioEnhanceChanged();
    void audioDisableChanged();
};

} // namespace orvane
