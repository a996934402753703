/*
 * Builds what a carousel page shows from a media record. The constructor picks texts, gradient and
 * image addresses through the helpers below and wraps the record itself in `ref`, from which
 * media() later takes it back.
 */
#include "components/CarouselItem.h"

#include "components/SystemColor.h"

#include <QCoreApplication>

namespace orvane {

namespace {

// The system teal; the shared colour table has no teal of its own.
const QColor teal(0x30, 0xB0, 0xC7);

QList<QColor> gradientFor(const std::optional<QString>& type)
{
    // An empty optional equals no string, so a record without a type falls through to the last
    // pair, as does an unlisted or differently cased one such as "movie".
    if (type == QStringLiteral("Movie"))
        return {SystemColor::red(), SystemColor::orange()};
    if (type == QStringLiteral("Series"))
        return {SystemColor::blue(), SystemColor::purple()};
    if (type == QStringLiteral("Episode"))
        return {SystemColor::green(), teal};
    return {SystemColor::purple(), SystemColor::pink()};
}

// Only a missing value is replaced by the translated text; a present but empty one stays empty.
QString orText(const std::optional<QString>& value, const char* key)
{
    return value ? *value : QCoreApplication::translate("Orvane", key);
}

QString imageUrl(const ORVXMediaModel& media, std::optional<QString> ORVXImageModel::*field)
{
    return media.image ? ((*media.image).*field).value_or(QString()) : QString();
}

} // namespace

CarouselItem::CarouselItem(const ORVXMediaModel& media)
    : title(orText(media.title, "unknown_title"))
    , subtitle(orText(media.type, "recommended_content"))
    , description(orText(media.overview, "from_orvane_recommendations"))
    , gradientColors(gradientFor(media.type))
    , primary(imageUrl(media, &ORVXImageModel::primary))
    , backdrop(imageUrl(media, &ORVXImageModel::backdrop))
    , logo(imageUrl(media, &ORVXImageModel::logo))
    , ref(QVariant::fromValue(media))
{}

std::optional<ORVXMediaModel> CarouselItem::media() const
{
    // QVariant::value would answer a default-made record for a foreign type, so the type is
    // checked first.
    if (ref.metaType() != QMetaType::fromType<ORVXMediaModel>())
        return std::nullopt;
    return ref.value<ORVXMediaModel>();
}

} // namespace orvane

#include "moc_CarouselItem.cpp"
