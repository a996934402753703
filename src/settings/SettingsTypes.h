#pragma once

#include "settings/RawValue.h"

#include <QObject>

// The option types of the settings stores. They live in one namespace with a meta-object so
// that QML can read enum-typed properties and name their cases; namespace orvane re-exports
// them. Case names are capitalised (QML needs that); the stored texts are the raw values in
// the tables below.
namespace orvane::settingtypes {
Q_NAMESPACE

// The playback engine: "mpv" selects libmpv, every other value libvlc.
enum class VideoPlayerType
{
    Iina,
    Mpv,
    Vlc
};
Q_ENUM_NS(VideoPlayerType)

enum class PlayerRenderBackend
{
    Metal,
    Vulkan,
    OpenGL
};
Q_ENUM_NS(PlayerRenderBackend)

enum class PlayerRenderProfile
{
    None,
    Fast
};
Q_ENUM_NS(PlayerRenderProfile)

// Hardware decoding: the choices libmpv has on Linux, stored as libmpv's own names. A stored
// name that is none of them (one of another platform's) reads as the default, "auto-safe".
enum class HwdecType
{
    AutoSafe,
    Vaapi,
    Vdpau,
    Nvdec,
    No
};
Q_ENUM_NS(HwdecType)

enum class AppThemeStyle
{
    Auto,
    Dark,
    Light
};
Q_ENUM_NS(AppThemeStyle)

enum class TagColorStyle
{
    Colorful,
    Pure
};
Q_ENUM_NS(TagColorStyle)

enum class HomeTabPosition
{
    Left,
    Top
};
Q_ENUM_NS(HomeTabPosition)

enum class AppBackgroundType
{
    Image,
    Color,
    None
};
Q_ENUM_NS(AppBackgroundType)

enum class ControlBarStyle
{
    OrvaneStyle,
    AppleStyle,
    BilibiliStyle
};
Q_ENUM_NS(ControlBarStyle)

enum class AnimationSourceType
{
    Builtin,
    File,
    Url
};
Q_ENUM_NS(AnimationSourceType)

// Artwork size and quality of the library and collection images.
enum class PictureQuality
{
    High,
    Normal,
    Low
};
Q_ENUM_NS(PictureQuality)

// Where the site list is backed up to and restored from.
enum class SyncType
{
    Icloud,
    Webdav,
    File
};
Q_ENUM_NS(SyncType)

// A window's colour scheme; where "none" is possible the stores use std::optional.
enum class ColorScheme
{
    Light,
    Dark
};
Q_ENUM_NS(ColorScheme)

// Why a loading animation could not be loaded.
enum class AnimationError
{
    FileNotFound,
    InvalidFormat,
    InvalidURL,
    NetworkError
};
Q_ENUM_NS(AnimationError)

// The text shown to the viewer for a failed animation load.
QString localizedDescription(AnimationError error);

} // namespace orvane::settingtypes

namespace orvane {

using settingtypes::AnimationError;
using settingtypes::AnimationSourceType;
using settingtypes::AppBackgroundType;
using settingtypes::AppThemeStyle;
using settingtypes::ColorScheme;
using settingtypes::ControlBarStyle;
using settingtypes::HomeTabPosition;
using settingtypes::HwdecType;
using settingtypes::localizedDescription;
using settingtypes::PictureQuality;
using settingtypes::PlayerRenderBackend;
using settingtypes::PlayerRenderProfile;
using settingtypes::SyncType;
using settingtypes::TagColorStyle;
using settingtypes::VideoPlayerType;

template <>
struct RawValues<VideoPlayerType>
{
    static constexpr std::array<std::pair<VideoPlayerType, std::string_view>, 3> cases{{
        {VideoPlayerType::Iina, "iina"},
        {VideoPlayerType::Mpv, "mpv"},
        {VideoPlayerType::Vlc, "vlc"},
    }};
};

template <>
struct RawValues<PlayerRenderBackend>
{
    static constexpr std::array<std::pair<PlayerRenderBackend, std::string_view>, 3> cases{{
        {PlayerRenderBackend::Metal, "metal"},
        {PlayerRenderBackend::Vulkan, "vulkan"},
        {PlayerRenderBackend::OpenGL, "opengl"},
    }};
};

template <>
struct RawValues<PlayerRenderProfile>
{
    static constexpr std::array<std::pair<PlayerRenderProfile, std::string_view>, 2> cases{{
        {PlayerRenderProfile::None, "none"},
        {PlayerRenderProfile::Fast, "fast"},
    }};
};

template <>
struct RawValues<HwdecType>
{
    static constexpr std::array<std::pair<HwdecType, std::string_view>, 5> cases{{
        {HwdecType::AutoSafe, "auto-safe"},
        {HwdecType::Vaapi, "vaapi"},
        {HwdecType::Vdpau, "vdpau"},
        {HwdecType::Nvdec, "nvdec"},
        {HwdecType::No, "no"},
    }};
};

template <>
struct RawValues<AppThemeStyle>
{
    static constexpr std::array<std::pair<AppThemeStyle, std::string_view>, 3> cases{{
        {AppThemeStyle::Auto, "auto"},
        {AppThemeStyle::Dark, "dark"},
        {AppThemeStyle::Light, "light"},
    }};
};

template <>
struct RawValues<TagColorStyle>
{
    static constexpr std::array<std::pair<TagColorStyle, std::string_view>, 2> cases{{
        {TagColorStyle::Colorful, "colorful"},
        {TagColorStyle::Pure, "pure"},
    }};
};

template <>
struct RawValues<HomeTabPosition>
{
    static constexpr std::array<std::pair<HomeTabPosition, std::string_view>, 2> cases{{
        {HomeTabPosition::Left, "left"},
        {HomeTabPosition::Top, "top"},
    }};
};

template <>
struct RawValues<AppBackgroundType>
{
    static constexpr std::array<std::pair<AppBackgroundType, std::string_view>, 3> cases{{
        {AppBackgroundType::Image, "image"},
        {AppBackgroundType::Color, "color"},
        {AppBackgroundType::None, "none"},
    }};
};

template <>
struct RawValues<ControlBarStyle>
{
    static constexpr std::array<std::pair<ControlBarStyle, std::string_view>, 3> cases{{
        {ControlBarStyle::OrvaneStyle, "orvaneStyle"},
        {ControlBarStyle::AppleStyle, "appleStyle"},
        {ControlBarStyle::BilibiliStyle, "bilibiliStyle"},
    }};
};

template <>
struct RawValues<AnimationSourceType>
{
    static constexpr std::array<std::pair<AnimationSourceType, std::string_view>, 3> cases{{
        {AnimationSourceType::Builtin, "builtin"},
        {AnimationSourceType::File, "file"},
        {AnimationSourceType::Url, "url"},
    }};
};

template <>
struct RawValues<PictureQuality>
{
    static constexpr std::array<std::pair<PictureQuality, std::string_view>, 3> cases{{
        {PictureQuality::High, "high"},
        {PictureQuality::Normal, "normal"},
        {PictureQuality::Low, "low"},
    }};
};

template <>
struct RawValues<SyncType>
{
    static constexpr std::array<std::pair<SyncType, std::string_view>, 3> cases{{
        {SyncType::Icloud, "icloud"},
        {SyncType::Webdav, "webdav"},
        {SyncType::File, "file"},
    }};
};

} // namespace orvane
