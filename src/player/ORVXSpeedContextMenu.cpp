/*
 * Builds the playback-rate menu from one fixed table, which speedMenu() and the QML list both
 * read, so texts, glyphs and order agree. A choice made in QML runs the same handler as the menu's
 * own action, and both end in `onClick`.
 */
#include "player/ORVXSpeedContextMenu.h"

#include "icons/Icons.h"

#include <QPointer>

namespace orvane {

const std::vector<std::pair<QString, QString>>& ORVXSpeedContextMenu::rateTable()
{
    static const std::vector<std::pair<QString, QString>> table{
        {QStringLiteral("0.5x"), QStringView(Icons::ic_fluent_multiplier_5x_24_filled).toString()},
        {QStringLiteral("1.0x"), QStringView(Icons::ic_fluent_multiplier_1x_24_filled).toString()},
        {QStringLiteral("1.2x"), QStringView(Icons::ic_fluent_multiplier_1_2x_24_filled).toString()},
        {QStringLiteral("1.5x"), QStringView(Icons::ic_fluent_multiplier_1_5x_24_filled).toString()},
        {QStringLiteral("1.8x"), QStringView(Icons::ic_fluent_multiplier_1_8x_24_filled).toString()},
        {QStringLiteral("2.0x"), QStringView(Icons::ic_fluent_multiplier_2x_24_filled).toString()},
    };
    return table;
}

ORVXSpeedContextMenu::Menu ORVXSpeedContextMenu::speedMenu()
{
    Menu menu{.titleKey = playRateKey, .children = {}};
    for (const auto& [rate, glyph] : rateTable()) {
        // The QPointer turns null once this object is destroyed, so an action kept longer does
        // nothing. `onClick` is looked up at the call, so one set after the menu was built still
        // counts.
        menu.children.push_back(
            Action{.title = rate, .glyph = glyph, .handler = [self = QPointer(this), rate] {
                       if (self && self->onClick)
                           self->onClick(QVariant(rate));
                   }});
    }
    return menu;
}

QVariantList ORVXSpeedContextMenu::rates() const
{
    QVariantList list;
    for (const auto& [rate, glyph] : rateTable())
        list.append(QVariantMap{{QStringLiteral("rate"), rate}, {QStringLiteral("glyph"), glyph}});
    return list;
}

void ORVXSpeedContextMenu::choose(const QString& rate)
{
    for (const Action& action : speedMenu().children) {
        // The match is exact: "1.5x" is found, while "1.5" runs through the loop and calls
        // nothing.
        if (action.title == rate) {
            action.handler();
            return;
        }
    }
}

} // namespace orvane

#include "moc_ORVXSpeedContextMenu.cpp"
