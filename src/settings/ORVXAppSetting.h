#pragma once

#include "core/storage/UserDefaults.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane {

// The older settings' enumerations are plain numbers, stored as such.
using ORVXAppAppearance = int;     // 0...2
using ORVXPictureQuality = int;    // 0...2: the media item images' size and quality
using ORVXVideoScaleQuality = int; // 0...2: mpv "scale"
using ORVXVideoDecodeMode = int;   // 0...3: mpv "hwdec"
using ORVXVideoRenderMode = int;   // 0...2
using ORVXVideoPlayerKernel = int; // 0...2
using ORVXThemeColor = int;        // 0...1
using ORVXAnimationType = int;     // 0...7: a bundled animation (0...5 have one)

// The older settings object: one JSON document under the preference key "ORVXAppSetting".
// The shared instance is read from that document once, gets its two fixed defaults, and is
// never written back on its own; setters change only the copy in memory.
class ORVXAppSetting
{
public:
    ORVXAppSetting() = default;

    // The process's instance, read on first use. The first use may come from any thread;
    // later reads from several threads are safe as long as nothing sets values meanwhile.
    static ORVXAppSetting& shared();
    // What shared() is made from: the stored document (or a new object when there is none
    // or it does not decode), then videoBitrate 1400000000 and playerAnimtionSize 200
    // where they are 0.
    static ORVXAppSetting loadWithDefaults(UserDefaults& defaults);
    // The stored document decoded, or nothing.
    static std::optional<ORVXAppSetting>
    loadFromUserDefaults(UserDefaults& defaults = UserDefaults::standard());

    // Every member but the five optional texts must be present with its type, and each
    // enumeration within its values; otherwise nothing.
    static std::optional<ORVXAppSetting> fromJson(const QByteArray& document);
    QByteArray toJson() const;

    // Stores the document under "ORVXAppSetting" from a background thread.
    void save(UserDefaults& defaults = UserDefaults::standard()) const;

    // mpv options for these settings, "mpvAdvance" lines ("name=value") last.
    QVariantMap playerConfig() const;
    // Names starting with "http" or "/" as they are; others the bundled "<name>.json".
    static std::optional<QString> animationPathForName(const QString& name);
    static std::optional<QString> animationNameForType(ORVXAnimationType type);

    ORVXAppAppearance appearance() const { return appearance_; }
    void setAppearance(ORVXAppAppearance value) { appearance_ = value; }
    ORVXPictureQuality pictureQuality() const { return pictureQuality_; }
    void setPictureQuality(ORVXPictureQuality value) { pictureQuality_ = value; }
    ORVXVideoScaleQuality videoScaleQuality() const { return videoScaleQuality_; }
    void setVideoScaleQuality(ORVXVideoScaleQuality value) { videoScaleQuality_ = value; }
    ORVXVideoDecodeMode videoDecodeMode() const { return videoDecodeMode_; }
    void setVideoDecodeMode(ORVXVideoDecodeMode value) { videoDecodeMode_ = value; }
    ORVXVideoRenderMode videoRenderMode() const { return videoRenderMode_; }
    void setVideoRenderMode(ORVXVideoRenderMode value) { videoRenderMode_ = value; }
    ORVXVideoPlayerKernel videoPlayerKernel() const { return videoPlayerKernel_; }
    void setVideoPlayerKernel(ORVXVideoPlayerKernel value) { videoPlayerKernel_ = value; }
    ORVXThemeColor themeColor() const { return themeColor_; }
    void setThemeColor(ORVXThemeColor value) { themeColor_ = value; }
    bool showMenuTitle() const { return showMenuTitle_; }
    void setShowMenuTitle(bool value) { showMenuTitle_ = value; }
    bool showMetalHUD() const { return showMetalHUD_; }
    void setShowMetalHUD(bool value) { showMetalHUD_ = value; }
    bool disableAudio() const { return disableAudio_; }
    void setDisableAudio(bool value) { disableAudio_ = value; }
    bool useStrmFirst() const { return useStrmFirst_; }
    void setUseStrmFirst(bool value) { useStrmFirst_ = value; }
    bool fullscreenVideoPlayer() const { return fullscreenVideoPlayer_; }
    void setFullscreenVideoPlayer(bool value) { fullscreenVideoPlayer_ = value; }
    qint64 videoBitrate() const { return videoBitrate_; }
    void setVideoBitrate(qint64 value) { videoBitrate_ = value; }
    std::optional<QString> themeFontName() const { return themeFontName_; }
    void setThemeFontName(std::optional<QString> value) { themeFontName_ = std::move(value); }
    std::optional<QString> subtitleFontName() const { return subtitleFontName_; }
    void setSubtitleFontName(std::optional<QString> value) { subtitleFontName_ = std::move(value); }
    std::optional<QString> playerAnimtionName() const { return playerAnimtionName_; }
    void setPlayerAnimtionName(std::optional<QString> value) { playerAnimtionName_ = std::move(value); }
    qint64 playerAnimtionSize() const { return playerAnimtionSize_; }
    void setPlayerAnimtionSize(qint64 value) { playerAnimtionSize_ = value; }
    ORVXAnimationType playerAnimtionType() const { return playerAnimtionType_; }
    void setPlayerAnimtionType(ORVXAnimationType value) { playerAnimtionType_ = value; }
    std::optional<QString> mpvAdvance() const { return mpvAdvance_; }
    void setMpvAdvance(std::optional<QString> value) { mpvAdvance_ = std::move(value); }
    std::optional<QString> allowTabs() const { return allowTabs_; }
    void setAllowTabs(std::optional<QString> value) { allowTabs_ = std::move(value); }
    // How video fills its layer; never stored.
    QString videoScaleMode() const { return videoScaleMode_; }
    void setVideoScaleMode(const QString& value) { videoScaleMode_ = value; }

private:
    ORVXAppAppearance appearance_ = 2;
    ORVXPictureQuality pictureQuality_ = 0;
    ORVXVideoScaleQuality videoScaleQuality_ = 0;
    ORVXVideoDecodeMode videoDecodeMode_ = 0;
    ORVXVideoRenderMode videoRenderMode_ = 0;
    ORVXVideoPlayerKernel videoPlayerKernel_ = 0;
    ORVXThemeColor themeColor_ = 0;
    bool showMenuTitle_ = true;
    bool showMetalHUD_ = false;
    bool disableAudio_ = false;
    bool useStrmFirst_ = false;
    bool fullscreenVideoPlayer_ = false;
    qint64 videoBitrate_ = 0;
    std::optional<QString> themeFontName_;
    std::optional<QString> subtitleFontName_;
    std::optional<QString> playerAnimtionName_;
    qint64 playerAnimtionSize_ = 0;
    ORVXAnimationType playerAnimtionType_ = 0;
    std::optional<QString> mpvAdvance_;
    std::optional<QString> allowTabs_;
    QString videoScaleMode_ = QStringLiteral("resizeAspect");
};

} // namespace orvane
