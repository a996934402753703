/*
 * Builds a banner's strings from a media item's optional fields, treating missing ones as empty.
 */
#include "components/HeroBannerText.h"

#include <QCoreApplication>

namespace orvane {

QString HeroBannerText::genreText(const ORVXMediaModel& media)
{
    if (!media.genres)
        return {};
    // mid() copes with fewer than two genres, so a single one comes back without a separator.
    return media.genres->mid(0, 2).join(QStringLiteral(", "));
}

QString HeroBannerText::subtitle(const ORVXMediaModel& media)
{
    QStringList parts;
    if (media.productionYear)
        parts << *media.productionYear;
    if (const QString genres = genreText(media); !genres.isEmpty())
        parts << genres;
    return parts.join(QStringLiteral(" · "));
}

QString HeroBannerText::accessibleName(const ORVXMediaModel& media)
{
    // Both values go into one arg() call, so a "%2" inside a title is not taken for a placeholder.
    return QCoreApplication::translate("HeroBannerCard", "Featured: %1, %2")
        .arg(media.title.value_or(QString()), subtitle(media));
}

QString HeroBannerText::artwork(const ORVXMediaModel& media)
{
    if (!media.image)
        return {};
    if (media.image->backdrop)
        return *media.image->backdrop;
    return media.image->primary.value_or(QString());
}

} // namespace orvane
