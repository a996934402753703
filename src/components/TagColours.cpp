/*
 * Picks one chip's colours from a table keyed by name, with fixed colours when no entry is found.
 */
#include "components/TagColours.h"

#include "components/SystemColor.h"

namespace orvane {

TagColours chooseColours(const QMap<QString, ORVXColorModel>& table, TagColorStyle style,
                         const RandomIndex& random)
{
    const qreal borderWidth = style == TagColorStyle::Pure ? 1 : 0;
    // The end iterator means "no entry": constFind returns it for a missing key, and an empty
    // table leaves it in place without calling random.
    auto chosen = table.cend();
    if (style == TagColorStyle::Pure)
        chosen = table.constFind(QStringLiteral("volcano"));
    else if (!table.isEmpty())
        chosen = std::next(table.cbegin(), random(table.size()));
    if (chosen == table.cend())
        return {QColor(Qt::black), SystemColor::red(), SystemColor::blue(), borderWidth};
    return {chosen->color(), chosen->background(), chosen->border(), borderWidth};
}

} // namespace orvane

// Header-only SystemColor, whose header this file includes.
#include "moc_SystemColor.cpp"
