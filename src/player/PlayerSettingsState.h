#pragma once

#include "player/VideoOrientation.h"

#include <QObject>
#include <QString>

namespace orvane {

class LanguageSettings;

// The viewer's choices for one playback: speed, comments, fonts, volume, mute, brightness
// and orientation. Every assignment announces a change, also of an equal value. The two
// fonts start as the ones last used and every assignment remembers them for the next
// playback.
class PlayerSettingsState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double playbackSpeed READ playbackSpeed WRITE setPlaybackSpeed NOTIFY playbackSpeedChanged)
    Q_PROPERTY(
        bool isDanmakuVisible READ isDanmakuVisible WRITE setIsDanmakuVisible NOTIFY isDanmakuVisibleChanged)
    Q_PROPERTY(QString selectedSubtitleFont READ selectedSubtitleFont WRITE setSelectedSubtitleFont NOTIFY
                   selectedSubtitleFontChanged)
    Q_PROPERTY(QString selectedDanmakuFont READ selectedDanmakuFont WRITE setSelectedDanmakuFont NOTIFY
                   selectedDanmakuFontChanged)
    Q_PROPERTY(float brightness READ brightness WRITE setBrightness NOTIFY brightnessChanged)
    Q_PROPERTY(float volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool isMuted READ isMuted WRITE setIsMuted NOTIFY isMutedChanged)
    Q_PROPERTY(
        orvane::VideoOrientation orientation READ orientation WRITE setOrientation NOTIFY orientationChanged)

public:
    // The fonts are read from and remembered in `language`, which must outlive this object.
    explicit PlayerSettingsState(LanguageSettings& language, QObject* parent = nullptr);

    double playbackSpeed() const { return playbackSpeed_; }
    void setPlaybackSpeed(double speed);
    bool isDanmakuVisible() const { return isDanmakuVisible_; }
    void setIsDanmakuVisible(bool visible);
    QString selectedSubtitleFont() const { return selectedSubtitleFont_; }
    void setSelectedSubtitleFont(const QString& font);
    QString selectedDanmakuFont() const { return selectedDanmakuFont_; }
    void setSelectedDanmakuFont(const QString& font);
    float brightness() const { return brightness_; }
    void setBrightness(float brightness);
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool isMuted() const { return isMuted_; }
    void setIsMuted(bool muted);
    VideoOrientation orientation() const { return orientation_; }
    void setOrientation(VideoOrientation orientation);

Q_SIGNALS:
    void playbackSpeedChanged();
    void isDanmakuVisibleChanged();
    void selectedSubtitleFontChanged();
    void selectedDanmakuFontChanged();
    void brightnessChanged();
    void volumeChanged();
    void isMutedChanged();
    void orientationChanged();

private:
    LanguageSettings& language_;
    double playbackSpeed_ = 1.0;
    bool isDanmakuVisible_ = true;
    float brightness_ = 0;
    float volume_ = 0;
    bool isMuted_ = false;
    VideoOrientation orientation_ = VideoOrientation::landscapeLeft;
    QString selectedSubtitleFont_;
    QString selectedDanmakuFont_;
};

} // namespace orvane
