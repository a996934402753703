/*
 * Loads the older settings object from one JSON document, writes it back on request and turns it
 * into player options. Decoding is all or nothing: a Reader checks each member, and one misfit
 * drops the whole document, after which loadWithDefaults() starts from a new object. Member names
 * and ranges in fromJson() have to stay in step with toJson(), or a saved document no longer
 * loads. playerConfig() also touches the disk, since it puts the subtitle font into the data
 * folder.
 */
#include "settings/ORVXAppSetting.h"

#include "core/platform/Log.h"
#include "core/registry/JsonText.h"
#include "core/storage/AppPaths.h"
#include "settings/AppearancesSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <nlohmann/json.hpp>

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;

const QString kStoreKey = QStringLiteral("ORVXAppSetting");

// Both stand in for a 0 in loadWithDefaults(); the members themselves start at 0.
constexpr qint64 kDefaultVideoBitrate = 1'400'000'000;
constexpr qint64 kDefaultAnimationSize = 200;

// The bundled subtitle font that playerConfig() names, copied next to the user's files.
const QString kBundledSubtitleFont = QStringLiteral("AritaHeiti-Medium");
// Used for the source and the copy alike, so the file keeps its name in the data folder.
const QString kSubtitleFontFile = QStringLiteral("AritaHeiti-Medium-TV.otf");

// Reads one member of the document; false when it is missing or does not fit.
class Reader
{
public:
    // Keeps a reference, not a copy, so the document must outlive the reader.
    explicit Reader(const Json& object)
        : object_(object)
    {}

    // Writes `out` only on success; a refused member leaves the caller's value as it was. A
    // fraction such as 2.0 is not an integer here and is refused.
    bool number(const char* name, qint64& out, qint64 lowest, qint64 highest) const
    {
        const auto found = object_.find(name);
        if (found == object_.end() || !found->is_number_integer())
            return false;
        // The JSON library holds large positive numbers as unsigned. One above the signed maximum
        // would turn negative in the conversion below and could pass the range check, so it is
        // refused first.
        if (found->is_number_unsigned() &&
            found->get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
            return false;
        const qint64 value = found->get<qint64>();
        if (value < lowest || value > highest)
            return false;
        out = value;
        return true;
    }

    // Reads an enumeration stored as a number from 0 to `highest`. The range check comes before
    // the narrowing to int, so the cast loses nothing.
    bool choice(const char* name, int& out, int highest) const
    {
        qint64 value = 0;
        if (!number(name, value, 0, highest))
            return false;
        out = int(value);
        return true;
    }

    bool flag(const char* name, bool& out) const
    {
        // Only a JSON true or false counts; 0, 1 or "true" make the member unfit.
        const auto found = object_.find(name);
        if (found == object_.end() || !found->is_boolean())
            return false;
        out = found->get<bool>();
        return true;
    }

    // Absent or null is fine (nothing); anything but a text is not.
    bool optionalText(const char* name, std::optional<QString>& out) const
    {
        const auto found = object_.find(name);
        if (found == object_.end() || found->is_null()) {
            out.reset();
            return true;
        }
        if (!found->is_string())
            return false;
        out = QString::fromStdString(found->get<std::string>());
        return true;
    }

private:
    const Json& object_;
};

// Leaves an unset text out of the document instead of writing null; optionalText() reads the
// absence back as nothing. An empty but set text is still written.
void putText(Json& object, const char* name, const std::optional<QString>& value)
{
    if (value)
        object[name] = value->toStdString();
}

void ensureSubtitleFont(const QString& folder)
{
    // A file already there is kept, whatever its content, so the copy happens only while it is
    // missing. A failed copy is just logged, and playerConfig() goes on naming the font.
    const QString destination = folder + QLatin1Char('/') + kSubtitleFontFile;
    if (QFileInfo::exists(destination))
        return;
    QFile font(AppearancesSettings::defaultResourceFolder() + QLatin1Char('/') + kSubtitleFontFile);
    if (!font.copy(destination))
        ORVX_LOG(QStringLiteral("playerConfig()"), QStringLiteral("failed copy font, ") + font.errorString());
}

} // namespace

ORVXAppSetting& ORVXAppSetting::shared()
{
    static ORVXAppSetting instance = loadWithDefaults(UserDefaults::standard());
    return instance;
}

ORVXAppSetting ORVXAppSetting::loadWithDefaults(UserDefaults& defaults)
{
    // No document and one that does not decode end the same way here, as a new object. The zero
    // checks then apply to it as well as to a stored 0.
    ORVXAppSetting setting = loadFromUserDefaults(defaults).value_or(ORVXAppSetting());
    if (setting.videoBitrate_ == 0)
        setting.videoBitrate_ = kDefaultVideoBitrate;
    if (setting.playerAnimtionSize_ == 0)
        setting.playerAnimtionSize_ = kDefaultAnimationSize;
    return setting;
}

std::optional<ORVXAppSetting> ORVXAppSetting::loadFromUserDefaults(UserDefaults& defaults)
{
    const auto document = defaults.data(kStoreKey);
    if (!document)
        return std::nullopt;
    return fromJson(*document);
}

std::optional<ORVXAppSetting> ORVXAppSetting::fromJson(const QByteArray& document)
{
    // Text that does not parse and valid JSON of another kind, such as an array, both stop at the
    // object check.
    const Json json = parseJsonOrDiscarded<Json>(document);
    if (!json.is_object())
        return std::nullopt;
    const Reader read(json);
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    ORVXAppSetting s;
    // The chain stops at the first member that does not fit, leaving `s` partly filled, which is
    // why it is returned only when complete. For example, videoDecodeMode 3 passes, while 4
    // discards the whole document. The two plain numbers accept the full signed range, negatives
    // included.
    const bool complete =
        read.choice("appearance", s.appearance_, 2) && read.choice("pictureQuality", s.pictureQuality_, 2) &&
        read.choice("videoScaleQuality", s.videoScaleQuality_, 2) &&
        read.choice("videoDecodeMode", s.videoDecodeMode_, 3) &&
        read.choice("videoRenderMode", s.videoRenderMode_, 2) &&
        read.choice("videoPlayerKernel", s.videoPlayerKernel_, 2) &&
        read.choice("themeColor", s.themeColor_, 1) && read.flag("showMenuTitle", s.showMenuTitle_) &&
        read.flag("showMetalHUD", s.showMetalHUD_) && read.flag("disableAudio", s.disableAudio_) &&
        read.flag("useStrmFirst", s.useStrmFirst_) &&
        read.flag("fullscreenVideoPlayer", s.fullscreenVideoPlayer_) &&
        read.number("videoBitrate", s.videoBitrate_, lowest, highest) &&
        read.optionalText("themeFontName", s.themeFontName_) &&
        read.optionalText("subtitleFontName", s.subtitleFontName_) &&
        read.optionalText("playerAnimtionName", s.playerAnimtionName_) &&
        read.number("playerAnimtionSize", s.playerAnimtionSize_, lowest, highest) &&
        read.choice("playerAnimtionType", s.playerAnimtionType_, 7) &&
        read.optionalText("mpvAdvance", s.mpvAdvance_) && read.optionalText("allowTabs", s.allowTabs_);
    if (!complete)
        return std::nullopt;
    return s;
}

QByteArray ORVXAppSetting::toJson() const
{
    // The ordered JSON type keeps members in the order they are added here.
    Json json = Json::object();
    json["appearance"] = appearance_;
    json["pictureQuality"] = pictureQuality_;
    json["videoScaleQuality"] = videoScaleQuality_;
    json["videoDecodeMode"] = videoDecodeMode_;
    json["videoRenderMode"] = videoRenderMode_;
    json["videoPlayerKernel"] = videoPlayerKernel_;
    json["themeColor"] = themeColor_;
    json["showMenuTitle"] = showMenuTitle_;
    json["showMetalHUD"] = showMetalHUD_;
    json["disableAudio"] = disableAudio_;
    json["useStrmFirst"] = useStrmFirst_;
    json["fullscreenVideoPlayer"] = fullscreenVideoPlayer_;
    json["videoBitrate"] = videoBitrate_;
    putText(json, "themeFontName", themeFontName_);
    putText(json, "subtitleFontName", subtitleFontName_);
    putText(json, "playerAnimtionName", playerAnimtionName_);
    json["playerAnimtionSize"] = playerAnimtionSize_;
    json["playerAnimtionType"] = playerAnimtionType_;
    putText(json, "mpvAdvance", mpvAdvance_);
    putText(json, "allowTabs", allowTabs_);
    return QByteArray::fromStdString(dumpJson(json));
}

void ORVXAppSetting::save(UserDefaults& defaults) const
{
    // The task works on its own copy, so setters called after save() do not change what gets
    // written. The store is captured by reference and must stay alive until the task has run.
    QThreadPool::globalInstance()->start(
        [copy = *this, &defaults] { defaults.setValue(kStoreKey, copy.toJson()); });
}

QVariantMap ORVXAppSetting::playerConfig() const
{
    // The stored mode is the index into these lists, so their order is part of the format: decode
    // mode 2 gives "no", scale quality 1 gives "ewa_lanczossharp".
    static const QStringList decodeModes{QStringLiteral("auto"), QStringLiteral("videotoolbox"),
                                         QStringLiteral("no"), QStringLiteral("videotoolbox-copy")};
    static const QStringList scaleQualities{QStringLiteral("lanczos"), QStringLiteral("ewa_lanczossharp"),
                                            QStringLiteral("bilinear")};
    QVariantMap config;
    config.insert(QStringLiteral("aid"), disableAudio_ ? QStringLiteral("no") : QStringLiteral("auto"));
    // Setters take any int, so the index is checked again; a value outside the list leaves the
    // option out.
    if (videoDecodeMode_ >= 0 && videoDecodeMode_ < decodeModes.size())
        config.insert(QStringLiteral("hwdec"), decodeModes.at(videoDecodeMode_));
    if (videoScaleQuality_ >= 0 && videoScaleQuality_ < scaleQualities.size())
        config.insert(QStringLiteral("scale"), scaleQualities.at(videoScaleQuality_));

    const QString userFolder = paths::dataDir();
    // Runs before the options are returned, so that the folder they name has had its chance to
    // receive the font.
    ensureSubtitleFont(userFolder);
    config.insert(QStringLiteral("sub-font"), kBundledSubtitleFont);
    config.insert(QStringLiteral("sub-fonts-dir"), userFolder);
    config.insert(QStringLiteral("embeddedfonts"), QStringLiteral("no"));
    config.insert(QStringLiteral("subs-fallback"), QStringLiteral("yes"));

    // Comes last because insert() replaces an existing key: a line "hwdec=no" overrides the decode
    // mode chosen above. Only lines with exactly one "=" count, so blank lines and "a=b=c", which
    // splits into three parts, are passed over.
    const QStringList lines = mpvAdvance_.value_or(QString()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('='));
        if (parts.size() == 2)
            config.insert(parts.at(0), parts.at(1));
    }
    return config;
}

std::optional<QString> ORVXAppSetting::animationPathForName(const QString& name)
{
    // Returned without checking that the address or file exists; only bundled names are looked up
    // on disk.
    if (name.startsWith(QLatin1String("http")) || name.startsWith(QLatin1Char('/')))
        return name;
    const QString path =
        AppearancesSettings::defaultResourceFolder() + QLatin1Char('/') + name + QStringLiteral(".json");
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

std::optional<QString> ORVXAppSetting::animationNameForType(ORVXAnimationType type)
{
    // Indexed by type, and the order does not follow the names' numbers: type 0 is "loading-a3",
    // type 2 "loading-a1". Types 6 and 7 are valid in a stored document but have no entry, so they
    // give nothing.
    static const QStringList names{QStringLiteral("loading-a3"), QStringLiteral("loading-a2"),
                                   QStringLiteral("loading-a1"), QStringLiteral("loading-a4"),
                                   QStringLiteral("loading-a5"), QStringLiteral("loading-small")};
    if (type < 0 || type >= names.size())
        return std::nullopt;
    return names.at(type);
}

} // namespace orvane
