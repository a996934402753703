/*
 * Keeps the user's appearance and loading-animation choices in UserDefaults and imports animation
 * files into the app's data folder. Getters read a key with a default and setters write it, while
 * the watches set up in the constructor tie each key to its change signal. The colour scheme is
 * the exception: the stored style is turned into colorScheme_ by updateColorScheme(), and
 * effectiveColorScheme() falls back to the system's scheme when that holds nothing. The animation
 * settings only describe a source; AnimationLoader is what opens and checks the document.
 */
#include "settings/AppearancesSettings.h"

#include "core/storage/AppPaths.h"
#include "settings/AnimationImportError.h"
#include "settings/PortalColorScheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QSaveFile>

#include <algorithm>

namespace orvane {

namespace {

// These are the names the settings are stored under. Renaming one makes its getter answer the
// default for users who had saved a value.
const QString kThemeFontName = QStringLiteral("app.theme.font.name");
const QString kThemeStyle = QStringLiteral("app.theme.style");
const QString kTagColorStyle = QStringLiteral("app.theme.tag-color");
const QString kHomeTabPosition = QStringLiteral("app.theme.home-tab-position");
const QString kBackgroundType = QStringLiteral("app.theme.bg-type");
const QString kControlBarStyle = QStringLiteral("app.player.control-bar-style");
const QString kHideListScrollBar = QStringLiteral("app.list.scroll-hidden");
const QString kShowPageLoading = QStringLiteral("app.page.loading-animation");
const QString kMiniTabbar = QStringLiteral("app.page.scroll.mini-tabbar");
const QString kPulldownRefresh = QStringLiteral("app.page.scroll.pulldown-refresh");
const QString kShowUnwatchCount = QStringLiteral("app.home.show-unwatch-count");
const QString kShowMediaRating = QStringLiteral("app.home.show-rating");
const QString kReduceCardEffect = QStringLiteral("app.media-card.reduce-effect");
const QString kHideTabbar = QStringLiteral("app.tabbar.hidden-tab");
// Each kind of source has its own key, so switching between bundled, file and address keeps what
// was entered for the others.
const QString kAnimationSource = QStringLiteral("app.animation.source-type");
const QString kBuiltinAnimation = QStringLiteral("app.animation.builtin-name");
const QString kAnimationFile = QStringLiteral("app.animation.file-path");
const QString kAnimationURL = QStringLiteral("app.animation.url");
const QString kAnimationWidth = QStringLiteral("app.animation.width");
const QString kAnimationHeight = QStringLiteral("app.animation.height");

// The same name as AnimationLoader::fallbackName. A bundled <name>.json must exist for it, or the
// default settings fail isAnimationSourceValid().
const QString kDefaultAnimation = QStringLiteral("loading-sandclock");

// Copies in pieces of at most 64 KiB, so memory use does not grow with the file: 150 KiB is read
// as 64, 64 and 22, then an empty piece ends the loop. Trouble on the input side throws
// SourceUnreadable, on the output side WriteFailed.
void copyFile(const QString& source, const QString& destination)
{
    using Reason = AnimationImportError::Reason;
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        throw AnimationImportError(Reason::SourceUnreadable, input.errorString());
    // The copy is written beside the target and renamed over it only when complete, so a
    // failed import keeps the earlier copy.
    QSaveFile output(destination);
    // Access is narrowed to the owner before the first byte is written; the source's own
    // permissions are not carried over.
    if (!output.open(QIODevice::WriteOnly) || !output.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        throw AnimationImportError(Reason::WriteFailed, output.errorString());
    QByteArray chunk;
    while (!(chunk = input.read(64 * 1024)).isEmpty()) {
        if (output.write(chunk) != chunk.size())
            throw AnimationImportError(Reason::WriteFailed, output.errorString());
    }
    // read() returns an empty array at the end of the file and on an error alike. Without this
    // test a source that fails half way would be committed as a shortened copy.
    if (input.error() != QFileDevice::NoError)
        throw AnimationImportError(Reason::SourceUnreadable, input.errorString());
    // Data still buffered is flushed here, so a full disk may show only at this point.
    if (!output.commit())
        throw AnimationImportError(Reason::WriteFailed, output.errorString());
}

} // namespace

// Takes over `systemScheme`: release() ends the unique_ptr's ownership and the parent set below
// makes this store delete the object. A null pointer selects PortalColorScheme. The stored theme
// style is not applied here; that takes a call of updateColorScheme().
AppearancesSettings::AppearancesSettings(UserDefaults& defaults, const QString& resourceFolder,
                                         std::unique_ptr<SystemColorScheme> systemScheme, QObject* parent)
    : SettingsStore(defaults, parent)
    , resourceFolder_(resourceFolder)
    , systemScheme_(systemScheme ? systemScheme.release() : new PortalColorScheme())
{
    systemScheme_->setParent(this);
    // A new stored setting needs its own line here, since the setters below write the key and do
    // not emit its signal themselves.
    watch(kThemeFontName, &AppearancesSettings::themeFontNameChanged);
    watch(kThemeStyle, &AppearancesSettings::themeStyleChanged);
    watch(kTagColorStyle, &AppearancesSettings::tagColorStyleChanged);
    watch(kHomeTabPosition, &AppearancesSettings::homeTabPositionChanged);
    watch(kBackgroundType, &AppearancesSettings::backgroundTypeChanged);
    watch(kControlBarStyle, &AppearancesSettings::controlBarStyleChanged);
    watch(kHideListScrollBar, &AppearancesSettings::hideListScrollBarChanged);
    watch(kShowPageLoading, &AppearancesSettings::showPageLoadingChanged);
    watch(kMiniTabbar, &AppearancesSettings::miniTabbarWhenScrollChanged);
    watch(kPulldownRefresh, &AppearancesSettings::scrollPulldownRefreshChanged);
    watch(kShowUnwatchCount, &AppearancesSettings::showUnwatchCountChanged);
    watch(kShowMediaRating, &AppearancesSettings::showMediaRatingChanged);
    watch(kReduceCardEffect, &AppearancesSettings::reduceCardEffectChanged);
    watch(kHideTabbar, &AppearancesSettings::hideTabbarInSecondPageChanged);
    watch(kAnimationSource, &AppearancesSettings::animationSourceTypeChanged);
    watch(kBuiltinAnimation, &AppearancesSettings::builtinAnimationNameChanged);
    watch(kAnimationFile, &AppearancesSettings::animationFilePathChanged);
    watch(kAnimationURL, &AppearancesSettings::animationURLChanged);
    watch(kAnimationWidth, &AppearancesSettings::animationWidthChanged);
    watch(kAnimationHeight, &AppearancesSettings::animationHeightChanged);
    connect(systemScheme_, &SystemColorScheme::changed, this, &AppearancesSettings::systemSchemeChanged);
}

AppearancesSettings::~AppearancesSettings() = default;

AppearancesSettings& AppearancesSettings::shared()
{
    return sharedInstance<AppearancesSettings>();
}

// The leading colon marks a path in the Qt resource system, which AnimationLoader::builtin()
// recognises when it builds the address.
QString AppearancesSettings::defaultResourceFolder()
{
    return QStringLiteral(":/resources");
}

// Clamps in 64 bits and narrows afterwards, so a stored number outside the range of int, such as
// 5000000000, ends at the maximum instead of wrapping round.
int AppearancesSettings::clampAnimationSize(qint64 size)
{
    return int(std::clamp<qint64>(size, minimumAnimationSize, maximumAnimationSize));
}

QString AppearancesSettings::themeFontName() const
{
    return readString(kThemeFontName, QString());
}

void AppearancesSettings::setThemeFontName(const QString& value)
{
    write(kThemeFontName, value);
}

AppThemeStyle AppearancesSettings::themeStyle() const
{
    return readEnum(kThemeStyle, AppThemeStyle::Dark);
}

void AppearancesSettings::setThemeStyle(AppThemeStyle value)
{
    writeEnum(kThemeStyle, value);
    // Must follow the write, because updateColorScheme() reads the style back through
    // themeStyle(); the other way round it would apply the previous one.
    updateColorScheme();
}

TagColorStyle AppearancesSettings::tagColorStyle() const
{
    return readEnum(kTagColorStyle, TagColorStyle::Colorful);
}

void AppearancesSettings::setTagColorStyle(TagColorStyle value)
{
    writeEnum(kTagColorStyle, value);
}

HomeTabPosition AppearancesSettings::homeTabPosition() const
{
    return readEnum(kHomeTabPosition, HomeTabPosition::Top);
}

void AppearancesSettings::setHomeTabPosition(HomeTabPosition value)
{
    writeEnum(kHomeTabPosition, value);
}

AppBackgroundType AppearancesSettings::backgroundType() const
{
    return readEnum(kBackgroundType, AppBackgroundType::Image);
}

void AppearancesSettings::setBackgroundType(AppBackgroundType value)
{
    writeEnum(kBackgroundType, value);
}

ControlBarStyle AppearancesSettings::controlBarStyle() const
{
    return readEnum(kControlBarStyle, ControlBarStyle::OrvaneStyle);
}

void AppearancesSettings::setControlBarStyle(ControlBarStyle value)
{
    writeEnum(kControlBarStyle, value);
}

bool AppearancesSettings::hideListScrollBar() const
{
    return readBool(kHideListScrollBar, true);
}

void AppearancesSettings::setHideListScrollBar(bool value)
{
    write(kHideListScrollBar, value);
}

bool AppearancesSettings::showPageLoading() const
{
    return readBool(kShowPageLoading, true);
}

void AppearancesSettings::setShowPageLoading(bool value)
{
    write(kShowPageLoading, value);
}

bool AppearancesSettings::miniTabbarWhenScroll() const
{
    return readBool(kMiniTabbar, true);
}

void AppearancesSettings::setMiniTabbarWhenScroll(bool value)
{
    write(kMiniTabbar, value);
}

bool AppearancesSettings::scrollPulldownRefresh() const
{
    return readBool(kPulldownRefresh, true);
}

void AppearancesSettings::setScrollPulldownRefresh(bool value)
{
    write(kPulldownRefresh, value);
}

bool AppearancesSettings::showUnwatchCount() const
{
    return readBool(kShowUnwatchCount, true);
}

void AppearancesSettings::setShowUnwatchCount(bool value)
{
    write(kShowUnwatchCount, value);
}

bool AppearancesSettings::showMediaRating() const
{
    return readBool(kShowMediaRating, true);
}

void AppearancesSettings::setShowMediaRating(bool value)
{
    write(kShowMediaRating, value);
}

// This switch and hideTabbarInSecondPage() default to false; the other boolean settings here
// default to true.
bool AppearancesSettings::reduceCardEffect() const
{
    return readBool(kReduceCardEffect, false);
}

void AppearancesSettings::setReduceCardEffect(bool value)
{
    write(kReduceCardEffect, value);
}

bool AppearancesSettings::hideTabbarInSecondPage() const
{
    return readBool(kHideTabbar, false);
}

void AppearancesSettings::setHideTabbarInSecondPage(bool value)
{
    write(kHideTabbar, value);
}

AnimationSourceType AppearancesSettings::animationSourceType() const
{
    return readEnum(kAnimationSource, AnimationSourceType::Builtin);
}

void AppearancesSettings::setAnimationSourceType(AnimationSourceType value)
{
    writeEnum(kAnimationSource, value);
}

QString AppearancesSettings::builtinAnimationName() const
{
    return readString(kBuiltinAnimation, kDefaultAnimation);
}

// The name is stored as given. Whether such an animation exists is asked later, by
// isAnimationSourceValid() and AnimationLoader::builtin().
void AppearancesSettings::setBuiltinAnimationName(const QString& value)
{
    write(kBuiltinAnimation, value);
}

QString AppearancesSettings::animationFilePath() const
{
    return readString(kAnimationFile, QString());
}

// importAnimation() only returns the path of its copy, so the caller has to pass that path here
// for it to be used.
void AppearancesSettings::setAnimationFilePath(const QString& value)
{
    write(kAnimationFile, value);
}

QString AppearancesSettings::animationURL() const
{
    return readString(kAnimationURL, QString());
}

void AppearancesSettings::setAnimationURL(const QString& value)
{
    write(kAnimationURL, value);
}

// Clamped on reading as well as in the setter, since the stored number may not have come through
// the setter.
int AppearancesSettings::animationWidth() const
{
    return clampAnimationSize(readInteger(kAnimationWidth, defaultAnimationSize));
}

void AppearancesSettings::setAnimationWidth(int value)
{
    write(kAnimationWidth, qint64(clampAnimationSize(value)));
}

int AppearancesSettings::animationHeight() const
{
    return clampAnimationSize(readInteger(kAnimationHeight, defaultAnimationSize));
}

void AppearancesSettings::setAnimationHeight(int value)
{
    write(kAnimationHeight, qint64(clampAnimationSize(value)));
}

// An empty `scheme` leaves the choice to the system. The value is assigned before the signals so
// that a slot reading it sees the new one, and both signals go out even when nothing changed.
void AppearancesSettings::setColorScheme(std::optional<ColorScheme> scheme)
{
    colorScheme_ = scheme;
    Q_EMIT colorSchemeChanged();
    Q_EMIT effectiveColorSchemeChanged();
}

// Turns the stored style into the override held in colorScheme_. Auto clears the override; a value
// outside the three cases leaves it as it was.
void AppearancesSettings::updateColorScheme()
{
    switch (themeStyle()) {
    case AppThemeStyle::Auto:
        setColorScheme(std::nullopt);
        break;
    case AppThemeStyle::Dark:
        setColorScheme(ColorScheme::Dark);
        break;
    case AppThemeStyle::Light:
        setColorScheme(ColorScheme::Light);
        break;
    }
}

// The override wins over the system: with Light set on a dark desktop the answer is Light, with
// none set it is Dark. The argument of value_or() is evaluated either way, so current() is called
// even when an override is set.
ColorScheme AppearancesSettings::effectiveColorScheme() const
{
    return colorScheme_.value_or(systemScheme_->current());
}

// With an override in place a change of the system's scheme does not alter the effective one, so
// no signal is sent.
void AppearancesSettings::systemSchemeChanged()
{
    if (!colorScheme_)
        Q_EMIT effectiveColorSchemeChanged();
}

QStringList AppearancesSettings::availableFontFamilies() const
{
    return QFontDatabase::families();
}

// Reads the folder anew on each call and returns names in the form AnimationLoader::builtin()
// takes, without folder or suffix.
QStringList AppearancesSettings::builtinAnimationNames() const
{
    const QFileInfoList entries =
        QDir(resourceFolder_).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList names;
    // Only the last suffix is dropped: "wave.v2.json" gives "wave.v2", and builtin() gets back to
    // the same file by adding ".json".
    for (const QFileInfo& entry : entries) {
        // The device profiles are JSON too; they are no animations.
        if (entry.suffix() == QLatin1String("json") && !entry.filePath().contains(QLatin1String("device")))
            names.append(entry.completeBaseName());
    }
    // Makes the order independent of the folder's listing. The comparison is case-sensitive, so
    // "Zoom" comes before "arc".
    std::sort(names.begin(), names.end());
    return names;
}

// A quick test of the chosen source that neither opens the document nor touches the network. A
// file only has to exist and an address only has to parse, so a source accepted here can still be
// refused by AnimationLoader.
bool AppearancesSettings::isAnimationSourceValid() const
{
    switch (animationSourceType()) {
    case AnimationSourceType::Builtin:
        return builtinAnimationNames().contains(builtinAnimationName());
    case AnimationSourceType::File:
        return QFileInfo::exists(animationFilePath());
    case AnimationSourceType::Url: {
        const QString text = animationURL();
        return !text.isEmpty() && QUrl(text, QUrl::StrictMode).isValid();
    }
    }
    // Reached only when the value is none of the listed types.
    return false;
}

// Creates the folder on the way, so a caller can use the path at once; mkpath() also succeeds when
// the folder exists already.
QString AppearancesSettings::customAnimationsDirectory() const
{
    const QString folder = paths::dataDir() + QStringLiteral("/CustomAnimations");
    QDir().mkpath(folder); // a failure shows at the next import's copy
    return folder;
}

// Copies a local file into the custom animations folder under its own name and returns the copy's
// absolute path; failures are thrown as AnimationImportError. Files are told apart by name alone:
// importing /a/x.json and then /b/x.json leaves one x.json with the second one's contents. The
// contents are not checked to be an animation.
QString AppearancesSettings::importAnimation(const QUrl& source) const
{
    using Reason = AnimationImportError::Reason;
    if (!source.isLocalFile())
        throw AnimationImportError(Reason::SourceUnreadable, QStringLiteral("not a local file"));
    const QFileInfo sourceInfo(source.toLocalFile());
    // The name is the text after the last slash, so a URL ending in a slash gives an empty name
    // and is refused as InvalidName.
    const QString name = sourceInfo.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')))
        throw AnimationImportError(Reason::InvalidName,
                                   QStringLiteral("unusable file name \"%1\"").arg(name));
    // isFile() follows symbolic links, so a link to a regular file is accepted and the contents of
    // its target are copied.
    if (!sourceInfo.isFile())
        throw AnimationImportError(Reason::SourceUnreadable,
                                   QStringLiteral("%1 is not a file").arg(sourceInfo.filePath()));

    const QFileInfo destination(customAnimationsDirectory() + QLatin1Char('/') + name);
    // Importing a file that already is the stored copy keeps it as it is.
    if (destination.exists() && destination.canonicalFilePath() == sourceInfo.canonicalFilePath())
        return destination.absoluteFilePath();
    // exists() follows links and is false for a dangling one, so links are asked about separately.
    // The order matters: a link to the chosen source itself has already been answered by the
    // comparison above.
    if (destination.isSymLink() || (destination.exists() && !destination.isFile()))
        throw AnimationImportError(Reason::DestinationNotAFile,
                                   QStringLiteral("%1 is not a regular file").arg(destination.filePath()));
    // By now the destination is either absent or a regular file, which the copy replaces.
    copyFile(sourceInfo.filePath(), destination.absoluteFilePath());
    return destination.absoluteFilePath();
}

} // namespace orvane

#include "moc_AppearancesSettings.cpp"
