/*
 * Gives QML one object that forwards four appearance settings and turns media records and ratings
 * into maps of display values. The setting getters read settings_ on each call and keep no copy,
 * while the constructor relays the settings' change signals so that bindings read again. The map
 * methods read nothing from settings_.
 */
#include "components/CardInfo.h"

#include "components/HeroBannerText.h"
#include "components/MediaCardMarks.h"
#include "components/RatingIndicator.h"
#include "settings/AppearancesSettings.h"
#include "settings/SettingsTypes.h"

namespace orvane {

CardInfo::CardInfo(AppearancesSettings& settings, QObject* parent)
    : QObject(parent)
    , settings_(settings)
{
    // Signals are connected straight to signals, so no state is kept here. settings_ is a
    // reference: the settings object must outlive this one.
    connect(&settings_, &AppearancesSettings::showUnwatchCountChanged, this,
            &CardInfo::showUnwatchCountChanged);
    connect(&settings_, &AppearancesSettings::showMediaRatingChanged, this,
            &CardInfo::showMediaRatingChanged);
    connect(&settings_, &AppearancesSettings::reduceCardEffectChanged, this,
            &CardInfo::reduceCardEffectChanged);
    connect(&settings_, &AppearancesSettings::backgroundTypeChanged, this, &CardInfo::backgroundTypeChanged);
}

CardInfo& CardInfo::shared()
{
    // Built on the first call and initialised once even if threads race for it.
    static CardInfo instance(AppearancesSettings::shared());
    return instance;
}

bool CardInfo::showUnwatchCount() const
{
    return settings_.showUnwatchCount();
}

bool CardInfo::showMediaRating() const
{
    return settings_.showMediaRating();
}

bool CardInfo::reduceCardEffect() const
{
    return settings_.reduceCardEffect();
}

QString CardInfo::backgroundType() const
{
    // Converted to the stored string, so QML compares plain text.
    return rawValue(settings_.backgroundType());
}

QVariantMap CardInfo::marks(const MediaItem& item, bool showUnwatchCount, bool showMediaRating) const
{
    // A missing mark becomes an empty string, so both keys are present in the map.
    const MediaCardMarks marks = MediaCardMarks::of(item.record(), showUnwatchCount, showMediaRating);
    return {{QStringLiteral("badge"), marks.badge.value_or(QString())},
            {QStringLiteral("ribbon"), marks.ribbon.value_or(QString())}};
}

QVariantMap CardInfo::heroBanner(const MediaItem& item) const
{
    return {{QStringLiteral("subtitle"), HeroBannerText::subtitle(item.record())},
            {QStringLiteral("accessibleName"), HeroBannerText::accessibleName(item.record())},
            {QStringLiteral("artwork"), HeroBannerText::artwork(item.record())}};
}

QVariantMap CardInfo::imdb(double rating) const
{
    return RatingIndicator::imdb(rating).toMap();
}

QVariantMap CardInfo::tmdb(double rating) const
{
    return RatingIndicator::tmdb(rating).toMap();
}

QVariantMap CardInfo::trakt(double rating) const
{
    return RatingIndicator::trakt(rating).toMap();
}

QVariantMap CardInfo::rottenTomatoes(int percent) const
{
    // Takes a whole percent, so a caller with a fractional score must convert it first, as
    // carouselcard::ratingBadges() does.
    return RatingIndicator::rottenTomatoes(percent).toMap();
}

QVariantMap CardInfo::metascore(double rating) const
{
    return RatingIndicator::metascore(rating).toMap();
}

} // namespace orvane

#include "moc_CardInfo.cpp"
