#pragma once

#include "settings/SettingsStore.h"
#include "settings/SettingsTypes.h"

#include <QStringList>

namespace orvane {

// The player preferences: which engine plays, how libmpv renders, decodes and caches,
// where it finds yt-dlp and an mpv configuration folder, whether a video goes to a nearby
// installation first, and which page addresses count as yt-dlp pages.
class VideoSettings : public SettingsStore
{
    Q_OBJECT
    Q_PROPERTY(orvane::VideoPlayerType defaultPlayer READ defaultPlayer WRITE setDefaultPlayer NOTIFY
                   defaultPlayerChanged)
    Q_PROPERTY(orvane::PlayerRenderBackend defaultRenderBackend READ defaultRenderBackend WRITE
                   setDefaultRenderBackend NOTIFY defaultRenderBackendChanged)
    Q_PROPERTY(orvane::PlayerRenderProfile defaultRenderProfile READ defaultRenderProfile WRITE
                   setDefaultRenderProfile NOTIFY defaultRenderProfileChanged)
    Q_PROPERTY(orvane::HwdecType defaultHwdecType READ defaultHwdecType WRITE setDefaultHwdecType NOTIFY
                   defaultHwdecTypeChanged)
    Q_PROPERTY(bool enableCache READ enableCache WRITE setEnableCache NOTIFY enableCacheChanged)
    Q_PROPERTY(qint64 maxCacheTime READ maxCacheTime WRITE setMaxCacheTime NOTIFY maxCacheTimeChanged)
    Q_PROPERTY(qint64 maxCacheSize READ maxCacheSize WRITE setMaxCacheSize NOTIFY maxCacheSizeChanged)
    Q_PROPERTY(bool enableLuaJIT READ enableLuaJIT WRITE setEnableLuaJIT NOTIFY enableLuaJITChanged)
    Q_PROPERTY(bool enableYTDLP READ enableYTDLP WRITE setEnableYTDLP NOTIFY enableYTDLPChanged)
    Q_PROPERTY(QString ytdlpPath READ ytdlpPath WRITE setYtdlpPath NOTIFY ytdlpPathChanged)
    Q_PROPERTY(QString mpvConfPath READ mpvConfPath WRITE setMpvConfPath NOTIFY mpvConfPathChanged)
    Q_PROPERTY(
        bool playNearbyFirst READ playNearbyFirst WRITE setPlayNearbyFirst NOTIFY playNearbyFirstChanged)
    Q_PROPERTY(QStringList ytdlpMatchPattern READ ytdlpMatchPattern WRITE setYtdlpMatchPattern NOTIFY
                   ytdlpMatchPatternChanged)
    Q_PROPERTY(QString hwdec READ hwdec NOTIFY defaultHwdecTypeChanged)
    Q_PROPERTY(QString profile READ profile NOTIFY defaultRenderProfileChanged)

public:
    explicit VideoSettings(UserDefaults& defaults, QObject* parent = nullptr);

    static VideoSettings& shared();

    // The watch-page and short links of one video site and the video pages of another;
    // group 1 captures the video's identifier.
    static QStringList builtinPatterns();

    VideoPlayerType defaultPlayer() const;
    void setDefaultPlayer(VideoPlayerType value);
    PlayerRenderBackend defaultRenderBackend() const;
    void setDefaultRenderBackend(PlayerRenderBackend value);
    PlayerRenderProfile defaultRenderProfile() const;
    void setDefaultRenderProfile(PlayerRenderProfile value);
    HwdecType defaultHwdecType() const;
    void setDefaultHwdecType(HwdecType value);
    bool enableCache() const;
    void setEnableCache(bool value);
    qint64 maxCacheTime() const; // seconds
    void setMaxCacheTime(qint64 value);
    qint64 maxCacheSize() const; // megabytes
    void setMaxCacheSize(qint64 value);
    bool enableLuaJIT() const;
    void setEnableLuaJIT(bool value);
    bool enableYTDLP() const;
    void setEnableYTDLP(bool value);
    QString ytdlpPath() const; // a folder
    void setYtdlpPath(const QString& value);
    QString mpvConfPath() const; // a folder; empty means none
    void setMpvConfPath(const QString& value);
    bool playNearbyFirst() const;
    void setPlayNearbyFirst(bool value);

    // The stored list as it is (even empty); the built-in patterns while nothing usable is
    // stored. They are stored only when a list is first written.
    QStringList ytdlpMatchPattern() const;
    void setYtdlpMatchPattern(const QStringList& patterns);

    // List edits: each reads the list, changes it once and writes it whole. Blank, invalid
    // or duplicate patterns and out-of-range indexes change nothing.
    Q_INVOKABLE void addPattern(const QString& pattern);
    Q_INVOKABLE void removePatternAt(int index);
    Q_INVOKABLE void updatePatternAt(int index, const QString& pattern);
    Q_INVOKABLE bool isValidRegex(const QString& pattern) const;

    QString hwdec() const;   // raw value of defaultHwdecType
    QString profile() const; // raw value of defaultRenderProfile

Q_SIGNALS:
    void defaultPlayerChanged();
    void defaultRenderBackendChanged();
    void defaultRenderProfileChanged();
    void defaultHwdecTypeChanged();
    void enableCacheChanged();
    void maxCacheTimeChanged();
    void maxCacheSizeChanged();
    void enableLuaJITChanged();
    void enableYTDLPChanged();
    void ytdlpPathChanged();
    void mpvConfPathChanged();
    void playNearbyFirstChanged();
    void ytdlpMatchPatternChanged();
};

} // namespace orvane
