#pragma once

#include "settings/SettingsStore.h"
#include "settings/SettingsTypes.h"

namespace orvane {

// The settings that fit no other category: artwork quality, the HTTP user agent that the
// engines and the image loader send, the stored update-check and advertising values and the
// comment service's address.
class OtherSettings : public SettingsStore
{
    Q_OBJECT
    Q_PROPERTY(orvane::PictureQuality pictureQuality READ pictureQuality WRITE setPictureQuality NOTIFY
                   pictureQualityChanged)
    Q_PROPERTY(QString httpUserAgent READ httpUserAgent WRITE setHttpUserAgent NOTIFY httpUserAgentChanged)
    Q_PROPERTY(bool checkUpdateStartup READ checkUpdateStartup WRITE setCheckUpdateStartup NOTIFY
                   checkUpdateStartupChanged)
    Q_PROPERTY(
        QString checkUpdateUrl READ checkUpdateUrl WRITE setCheckUpdateUrl NOTIFY checkUpdateUrlChanged)
    Q_PROPERTY(bool enableAD READ enableAD WRITE setEnableAD NOTIFY enableADChanged)
    Q_PROPERTY(QString danmakuBaseAddress READ danmakuBaseAddress WRITE setDanmakuBaseAddress NOTIFY
                   danmakuBaseAddressChanged)

public:
    // `appVersion` is the application's short version; the default user agent carries it.
    explicit OtherSettings(UserDefaults& defaults, const QString& appVersion = defaultAppVersion(),
                           QObject* parent = nullptr);

    static OtherSettings& shared();
    static QString defaultAppVersion();

    PictureQuality pictureQuality() const;
    void setPictureQuality(PictureQuality value);
    // "Orvane/" and the version until a text is stored; a stored text (even empty) is kept.
    QString httpUserAgent() const;
    void setHttpUserAgent(const QString& value);
    bool checkUpdateStartup() const;
    void setCheckUpdateStartup(bool value);
    QString checkUpdateUrl() const;
    void setCheckUpdateUrl(const QString& value);
    bool enableAD() const;
    void setEnableAD(bool value);
    // The comment service the player fetches danmaku from; empty (no service) until set.
    QString danmakuBaseAddress() const;
    void setDanmakuBaseAddress(const QString& value);

Q_SIGNALS:
    void pictureQualityChanged();
    void httpUserAgentChanged();
    void checkUpdateStartupChanged();
    void checkUpdateUrlChanged();
    void enableADChanged();
    void danmakuBaseAddressChanged();

private:
    QString defaultUserAgent_;
};

// A byte count as the drive file rows show it: "1023 B", "1.5 KB", "1.00 MB", "1.00 GB".
QString formatFileSize(qint64 bytes);

} // namespace orvane
