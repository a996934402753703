#pragma once

#include "settings/SettingsStore.h"

namespace orvane {

// The fonts the player last used for subtitles and danmaku, so the next playback starts
// with the same choice. Every value is a font family name, empty while none was chosen.
class LanguageSettings : public SettingsStore
{
    Q_OBJECT
    Q_PROPERTY(QString subtitleFont READ subtitleFont WRITE setSubtitleFont NOTIFY subtitleFontChanged)
    Q_PROPERTY(QString danmakuFont READ danmakuFont WRITE setDanmakuFont NOTIFY danmakuFontChanged)
    Q_PROPERTY(QString lastUseSubtitleFont READ lastUseSubtitleFont WRITE setLastUseSubtitleFont NOTIFY
                   lastUseSubtitleFontChanged)
    Q_PROPERTY(QString lastUseDanmakuFont READ lastUseDanmakuFont WRITE setLastUseDanmakuFont NOTIFY
                   lastUseDanmakuFontChanged)

public:
    explicit LanguageSettings(UserDefaults& defaults, QObject* parent = nullptr);

    static LanguageSettings& shared();

    QString subtitleFont() const;
    void setSubtitleFont(const QString& value);
    QString danmakuFont() const;
    void setDanmakuFont(const QString& value);
    QString lastUseSubtitleFont() const;
    void setLastUseSubtitleFont(const QString& value);
    QString lastUseDanmakuFont() const;
    void setLastUseDanmakuFont(const QString& value);

Q_SIGNALS:
    void subtitleFontChanged();
    void danmakuFontChanged();
    void lastUseSubtitleFontChanged();
    void lastUseDanmakuFontChanged();
};

} // namespace orvane
