/*
 * Carries the tag colour setting to QML as text and passes its change signal on. A call to
 * colours() turns such text back into a style and lets chooseColours pick from the shared colour
 * table, so the object itself keeps no colours.
 */
#include "components/TagChipInfo.h"

#include "components/ORVXColorScheme.h"
#include "components/TagColours.h"
#include "settings/AppearancesSettings.h"
#include "settings/RawValue.h"

#include <QRandomGenerator>

namespace orvane {

TagChipInfo::TagChipInfo(AppearancesSettings& settings, QObject* parent)
    : QObject(parent)
    , settings_(settings)
{
    connect(&settings_, &AppearancesSettings::tagColorStyleChanged, this, &TagChipInfo::tagColorStyleChanged);
}

TagChipInfo& TagChipInfo::shared()
{
    static TagChipInfo instance(AppearancesSettings::shared());
    return instance;
}

QString TagChipInfo::tagColorStyle() const
{
    return rawValue(settings_.tagColorStyle());
}

QVariantMap TagChipInfo::colours(const QString& style) const
{
    const TagColorStyle mode = fromRawValue<TagColorStyle>(style).value_or(TagColorStyle::Colorful);
    const TagColours chosen = chooseColours(ORVXColorScheme::shared().scheme(), mode, [](qsizetype count) {
        // For a count of 5 this gives 0 to 4. chooseColours calls it only for a table with
        // entries, so the bound is above 0.
        return qsizetype(QRandomGenerator::global()->bounded(qint64(count)));
    });
    return {{QStringLiteral("text"), chosen.text},
            {QStringLiteral("fill"), chosen.fill},
            {QStringLiteral("border"), chosen.border},
            {QStringLiteral("borderWidth"), chosen.borderWidth}};
}

} // namespace orvane

#include "moc_TagChipInfo.cpp"
