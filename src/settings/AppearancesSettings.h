#pragma once

#include "settings/SettingsStore.h"
#include "settings/SettingsTypes.h"
#include "settings/SystemColorScheme.h"

#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace orvane {

// The look and feel: theme font and style, tag colours, tab position, page background,
// control bar, page and card switches and the loading animation. Beside the stored values
// it publishes the window's colour scheme derived from the theme style.
class AppearancesSettings : public SettingsStore
{
    Q_OBJECT
    Q_PROPERTY(QString themeFontName READ themeFontName WRITE setThemeFontName NOTIFY themeFontNameChanged)
    Q_PROPERTY(orvane::AppThemeStyle themeStyle READ themeStyle WRITE setThemeStyle NOTIFY themeStyleChanged)
    Q_PROPERTY(orvane::TagColorStyle tagColorStyle READ tagColorStyle WRITE setTagColorStyle NOTIFY
                   tagColorStyleChanged)
    Q_PROPERTY(orvane::HomeTabPosition homeTabPosition READ homeTabPosition WRITE setHomeTabPosition NOTIFY
                   homeTabPositionChanged)
    Q_PROPERTY(orvane::AppBackgroundType backgroundType READ backgroundType WRITE setBackgroundType NOTIFY
                   backgroundTypeChanged)
    Q_PROPERTY(orvane::ControlBarStyle controlBarStyle READ controlBarStyle WRITE setControlBarStyle NOTIFY
                   controlBarStyleChanged)
    Q_PROPERTY(bool hideListScrollBar READ hideListScrollBar WRITE setHideListScrollBar NOTIFY
                   hideListScrollBarChanged)
    Q_PROPERTY(
        bool showPageLoading READ showPageLoading WRITE setShowPageLoading NOTIFY showPageLoadingChanged)
    Q_PROPERTY(bool miniTabbarWhenScroll READ miniTabbarWhenScroll WRITE setMiniTabbarWhenScroll NOTIFY
                   miniTabbarWhenScrollChanged)
    Q_PROPERTY(bool scrollPulldownRefresh READ scrollPulldownRefresh WRITE setScrollPulldownRefresh NOTIFY
                   scrollPulldownRefreshChanged)
    Q_PROPERTY(
        bool showUnwatchCount READ showUnwatchCount WRITE setShowUnwatchCount NOTIFY showUnwatchCountChanged)
    Q_PROPERTY(
        bool showMediaRating READ showMediaRating WRITE setShowMediaRating NOTIFY showMediaRatingChanged)
    Q_PROPERTY(
        bool reduceCardEffect READ reduceCardEffect WRITE setReduceCardEffect NOTIFY reduceCardEffectChanged)
    Q_PROPERTY(bool hideTabbarInSecondPage READ hideTabbarInSecondPage WRITE setHideTabbarInSecondPage NOTIFY
                   hideTabbarInSecondPageChanged)
    Q_PROPERTY(orvane::AnimationSourceType animationSourceType READ animationSourceType WRITE
                   setAnimationSourceType NOTIFY animationSourceTypeChanged)
    Q_PROPERTY(QString builtinAnimationName READ builtinAnimationName WRITE setBuiltinAnimationName NOTIFY
                   builtinAnimationNameChanged)
    Q_PROPERTY(QString animationFilePath READ animationFilePath WRITE setAnimationFilePath NOTIFY
                   animationFilePathChanged)
    Q_PROPERTY(QString animationURL READ animationURL WRITE setAnimationURL NOTIFY animationURLChanged)
    Q_PROPERTY(int animationWidth READ animationWidth WRITE setAnimationWidth NOTIFY animationWidthChanged)
    Q_PROPERTY(
        int animationHeight READ animationHeight WRITE setAnimationHeight NOTIFY animationHeightChanged)
    Q_PROPERTY(
        orvane::ColorScheme effectiveColorScheme READ effectiveColorScheme NOTIFY effectiveColorSchemeChanged)
    Q_PROPERTY(QStringList availableFontFamilies READ availableFontFamilies CONSTANT)
    Q_PROPERTY(QStringList builtinAnimationNames READ builtinAnimationNames CONSTANT)

public:
    static constexpr int defaultAnimationSize = 256;
    static constexpr int minimumAnimationSize = 50;
    static constexpr int maximumAnimationSize = 500;

    // `resourceFolder` holds the app's bundled animations (and its device profiles);
    // `systemScheme` answers the desktop's preference, the desktop portal when none is given.
    explicit AppearancesSettings(UserDefaults& defaults,
                                 const QString& resourceFolder = defaultResourceFolder(),
                                 std::unique_ptr<SystemColorScheme> systemScheme = nullptr,
                                 QObject* parent = nullptr);
    ~AppearancesSettings() override;

    static AppearancesSettings& shared();
    static QString defaultResourceFolder();
    static int clampAnimationSize(qint64 size);

    QString themeFontName() const; // empty: the system font
    void setThemeFontName(const QString& value);
    AppThemeStyle themeStyle() const;
    void setThemeStyle(AppThemeStyle value); // also updates the colour scheme
    TagColorStyle tagColorStyle() const;
    void setTagColorStyle(TagColorStyle value);
    HomeTabPosition homeTabPosition() const;
    void setHomeTabPosition(HomeTabPosition value);
    AppBackgroundType backgroundType() const;
    void setBackgroundType(AppBackgroundType value);
    ControlBarStyle controlBarStyle() const;
    void setControlBarStyle(ControlBarStyle value);
    bool hideListScrollBar() const;
    void setHideListScrollBar(bool value);
    bool showPageLoading() const;
    void setShowPageLoading(bool value);
    bool miniTabbarWhenScroll() const;
    void setMiniTabbarWhenScroll(bool value);
    bool scrollPulldownRefresh() const;
    void setScrollPulldownRefresh(bool value);
    bool showUnwatchCount() const;
    void setShowUnwatchCount(bool value);
    bool showMediaRating() const;
    void setShowMediaRating(bool value);
    bool reduceCardEffect() const;
    void setReduceCardEffect(bool value);
    bool hideTabbarInSecondPage() const;
    void setHideTabbarInSecondPage(bool value);
    AnimationSourceType animationSourceType() const;
    void setAnimationSourceType(AnimationSourceType value);
    QString builtinAnimationName() const; // resource name without ".json"
    void setBuiltinAnimationName(const QString& value);
    QString animationFilePath() const;
    void setAnimationFilePath(const QString& value);
    QString animationURL() const;
    void setAnimationURL(const QString& value);
    // Sizes in points, always within minimumAnimationSize...maximumAnimationSize, however
    // they were stored; writes are clamped the same way.
    int animationWidth() const;
    void setAnimationWidth(int value);
    int animationHeight() const;
    void setAnimationHeight(int value);

    // The scheme the app forces on its windows; nothing means follow the desktop. Nothing
    // until updateColorScheme() first runs. Every assignment is announced, changed or not.
    std::optional<ColorScheme> colorScheme() const { return colorScheme_; }
    void setColorScheme(std::optional<ColorScheme> scheme);
    // Derives colorScheme from themeStyle: auto nothing, dark dark, light light.
    Q_INVOKABLE void updateColorScheme();
    // What a window shows: the forced scheme, else the desktop's.
    ColorScheme effectiveColorScheme() const;

    // The installed font families, as the font database lists them, read on each call.
    QStringList availableFontFamilies() const;
    // The bundled animations' names, sorted, read from the resource folder on each call.
    QStringList builtinAnimationNames() const;
    Q_INVOKABLE bool isAnimationSourceValid() const;
    // Where imported animation files are kept; created when missing.
    QString customAnimationsDirectory() const;
    // Copies a local animation file into customAnimationsDirectory() under its own name and
    // answers the copy's path. An earlier copy of that name is replaced only once the new
    // copy is complete. Throws AnimationImportError.
    QString importAnimation(const QUrl& source) const;

Q_SIGNALS:
    void themeFontNameChanged();
    void themeStyleChanged();
    void tagColorStyleChanged();
    void homeTabPositionChanged();
    void backgroundTypeChanged();
    void controlBarStyleChanged();
    void hideListScrollBarChanged();
    void showPageLoadingChanged();
    void miniTabbarWhenScrollChanged();
    void scrollPulldownRefreshChanged();
    void showUnwatchCountChanged();
    void showMediaRatingChanged();
    void reduceCardEffectChanged();
    void hideTabbarInSecondPageChanged();
    void animationSourceTypeChanged();
    void builtinAnimationNameChanged();
    void animationFilePathChanged();
    void animationURLChanged();
    void animationWidthChanged();
    void animationHeightChanged();
    void colorSchemeChanged();
    void effectiveColorSchemeChanged();

private:
    void systemSchemeChanged();

    QString resourceFolder_;
    SystemColorScheme* systemScheme_; // a child, so it moves threads with the store
    std::optional<ColorScheme> colorScheme_;
};

} // namespace orvane
