#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

namespace orvane {

// One rating as a small badge shows it: the source's logo (an asset name beginning with
// "logo_") or a symbol tinted with `color`, and the rating text.
struct RatingIndicator
{
    QString icon;
    QString value;
    QColor color;

    // Whether `icon` names a picture: the test is case-sensitive and "logo_" alone counts.
    bool iconIsAsset() const { return icon.startsWith(QLatin1String("logo_")); }
    // {"icon", "value", "color"}, as the QML badge takes it.
    QVariantMap toMap() const
    {
        return {{QStringLiteral("icon"), icon},
                {QStringLiteral("value"), value},
                {QStringLiteral("color"), color}};
    }

    static RatingIndicator imdb(double rating);
    static RatingIndicator tmdb(double rating);
    static RatingIndicator trakt(double rating);
    static RatingIndicator rottenTomatoes(int percent);
    static RatingIndicator metascore(double rating);
};

} // namespace orvane
