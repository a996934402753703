/*
 * Joins a fixed table of tab rows with page URLs registered at run time, and gives QML the rows
 * that match the device and have a page. registerPage and clearPages change the map and signal it;
 * tabs() reads the map afresh on each call, so a caller has to ask again after pagesChanged. The
 * bar position is not kept here: it is read from the settings, whose change signal is passed on.
 */
#include "shell/RootTabs.h"

#include "settings/AppearancesSettings.h"
#include "shell/QmlShared.h"

namespace orvane {

RootTabs& RootTabs::shared()
{
    static RootTabs instance(AppearancesSettings::shared());
    return instance;
}

RootTabs* RootTabs::create(QQmlEngine*, QJSEngine*)
{
    return qmlShared(shared());
}

RootTabs::RootTabs(AppearancesSettings& settings, QObject* parent)
    : QObject(parent)
    , settings_(settings)
{
    // position() reads the setting live, so forwarding the signal is enough for QML bindings to
    // update.
    connect(&settings_, &AppearancesSettings::homeTabPositionChanged, this, &RootTabs::positionChanged);
}

const QList<RootTabs::Row>& RootTabs::rows()
{
    constexpr qint64 any = phone | pad | mac | tv;
    // This platform is always the TV: it shows the drive and live pages there too, and gives
    // the download page a tab.
    static const QList<Row> table{
        {QStringLiteral("home"), QStringLiteral("ic_fluent_home_24_filled"), RootTab::home, any},
        {QStringLiteral("star"), QStringLiteral("ic_fluent_heart_24_filled"), RootTab::star, any},
        {QStringLiteral("account"), QStringLiteral("ic_fluent_mention_24_filled"), RootTab::account, any},
        {QStringLiteral("history"), QStringLiteral("ic_fluent_clock_24_filled"), RootTab::history,
         pad | mac | tv},
        {QStringLiteral("cloud_drive"), QStringLiteral("ic_fluent_cloud_24_filled"), RootTab::drive,
         pad | mac | tv},
        {QStringLiteral("live"), QStringLiteral("ic_fluent_tv_24_filled"), RootTab::live, pad | mac | tv},
        {QStringLiteral("download"), QStringLiteral("arrow.down.circle"), RootTab::download, tv},
        {QStringLiteral("settings"), QStringLiteral("ic_fluent_settings_24_filled"), RootTab::setting, any},
        {QStringLiteral("search"), QStringLiteral("ic_fluent_search_24_filled"), RootTab::search, pad | tv},
    };
    return table;
}

void RootTabs::registerPage(RootTab tab, const QUrl& page)
{
    // A second page for a tab replaces the first. A tab without a row in the table, such as web,
    // is stored but never listed.
    pages_[tab] = page;
    Q_EMIT pagesChanged();
}

void RootTabs::clearPages()
{
    pages_.clear();
    Q_EMIT pagesChanged();
}

QVariantList RootTabs::tabs(qint64 device) const
{
    QVariantList shown;
    for (const Row& row : rows()) {
        const auto page = pages_.find(row.tab);
        // One shared bit is enough: history has 4 + 8 + 16 = 28, so phone gives 28 & 2 = 0 and
        // skips it, while tv gives 16 and keeps it.
        if ((row.devices & device) == 0 || page == pages_.end())
            continue;
        shown.append(QVariantMap{{QStringLiteral("tab"), roottab::rawValue(row.tab)},
                                 {QStringLiteral("titleKey"), row.titleKey},
                                 {QStringLiteral("icon"), row.icon},
                                 {QStringLiteral("page"), page->second}});
    }
    return shown;
}

QString RootTabs::position() const
{
    // Every value other than Left reads as "top".
    return settings_.homeTabPosition() == HomeTabPosition::Left ? QStringLiteral("left")
                                                                : QStringLiteral("top");
}

} // namespace orvane

#include "moc_RootTabs.cpp"
