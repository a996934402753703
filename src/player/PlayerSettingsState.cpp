/*
 * Keeps one playback's choices in memory and signals each assignment after storing it. The two
 * fonts also pass through the language settings, read at construction and written back by their
 * setters.
 */
#include "player/PlayerSettingsState.h"

#include "settings/LanguageSettings.h"

namespace orvane {

// Both fonts are seeded without a signal, so observers must read the starting values through the
// getters.
PlayerSettingsState::PlayerSettingsState(LanguageSettings& language, QObject* parent)
    : QObject(parent)
    , language_(language)
    , selectedSubtitleFont_(language.lastUseSubtitleFont())
    , selectedDanmakuFont_(language.lastUseDanmakuFont())
{}

void PlayerSettingsState::setPlaybackSpeed(double speed)
{
    playbackSpeed_ = speed;
    Q_EMIT playbackSpeedChanged();
}

void PlayerSettingsState::setIsDanmakuVisible(bool visible)
{
    isDanmakuVisible_ = visible;
    Q_EMIT isDanmakuVisibleChanged();
}

void PlayerSettingsState::setSelectedSubtitleFont(const QString& font)
{
    selectedSubtitleFont_ = font;
    Q_EMIT selectedSubtitleFontChanged();
    // Written after the signal: a directly connected slot sees the new font here but not yet in
    // the language settings.
    language_.setLastUseSubtitleFont(font);
}

void PlayerSettingsState::setSelectedDanmakuFont(const QString& font)
{
    selectedDanmakuFont_ = font;
    Q_EMIT selectedDanmakuFontChanged();
    language_.setLastUseDanmakuFont(font);
}

void PlayerSettingsState::setBrightness(float brightness)
{
    // Stored as given; no range is enforced here.
    brightness_ = brightness;
    Q_EMIT brightnessChanged();
}

void PlayerSettingsState::setVolume(float volume)
{
    volume_ = volume;
    Q_EMIT volumeChanged();
}

void PlayerSettingsState::setIsMuted(bool muted)
{
    isMuted_ = muted;
    Q_EMIT isMutedChanged();
}

void PlayerSettingsState::setOrientation(VideoOrientation orientation)
{
    orientation_ = orientation;
    Q_EMIT orientationChanged();
}

} // namespace orvane

#include "moc_PlayerSettingsState.cpp"
