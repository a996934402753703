/*
 * Connects the settings' paths with their QML pages and supplies the rows the settings list shows.
 * A page wraps a category's path with pageArgs(), and route() unpacks it and answers the list
 * page, the category's page or the empty page. The support rows work by index: supportRowList()
 * gives QML the rows that have an address, each with its number, and runSupportAction() takes that
 * number back. The tables are built once and then shared, while the links come from ProductInfo
 * and the version texts from VersionFacts.
 */
#include "settings-pages/SettingPage.h"

#include "core/platform/Log.h"
#include "settings/SettingPageArgs.h"
#include "settings-pages/ProductInfo.h"
#include "settings-pages/VersionFacts.h"
#include "shell/QmlShared.h"

#include <QFile>
#include <QHash>

namespace orvane {

namespace {

const QString moduleFolder = QStringLiteral("qrc:/qt/qml/Orvane/Settings/");

QUrl modulePage(const QString& name)
{
    return QUrl(moduleFolder + name + QStringLiteral(".qml"));
}

// The keys must match the paths in categories(). A path not listed gives an empty name, which
// detailView() turns into the empty page.
QString pageName(const QString& path)
{
    static const QHash<QString, QString> pages{
        {QStringLiteral("setting.appearance"), QStringLiteral("AppearancesSettingsView")},
        {QStringLiteral("setting.video"), QStringLiteral("VideoSettingsView")},
        {QStringLiteral("setting.sync"), QStringLiteral("CloudSyncSettingsView")},
        {QStringLiteral("setting.about"), QStringLiteral("AboutSettingsView")},
        {QStringLiteral("setting.other"), QStringLiteral("OtherSettingsView")},
        {QStringLiteral("setting.cache"), QStringLiteral("CacheSettingsView")},
        {QStringLiteral("setting.audio"), QStringLiteral("AudioSettingsView")},
        {QStringLiteral("setting.language"), QStringLiteral("LanguageSettingsView")},
    };
    return pages.value(path);
}

RoutePage emptyPage()
{
    return {modulePage(QStringLiteral("EmptySettingsView")), {}, true};
}

} // namespace

SettingPage& SettingPage::shared()
{
    static SettingPage instance;
    return instance;
}

SettingPage* SettingPage::create(QQmlEngine*, QJSEngine*)
{
    return qmlShared(shared());
}

// Built once, so the ids that categoryList() hands out stay the same while the program runs, and
// the list's order is the order QML receives. QT_TRANSLATE_NOOP only marks a title for the
// translation tools; the text passed in here is the untranslated one.
const QList<SettingSidebarItem>& SettingPage::categories()
{
    static const QList<SettingSidebarItem> items{
        {QStringLiteral("ic_fluent_paint_brush_24_filled"),
         QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "应用外观")), QStringLiteral("setting.appearance")},
        {QStringLiteral("ic_fluent_video_clip_24_filled"),
         QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "视频设置")), QStringLiteral("setting.video")},
        {QStringLiteral("ic_fluent_speaker_2_24_filled"),
         QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "音频设置")), QStringLiteral("setting.audio")},
        {QStringLiteral("ic_fluent_cloud_sync_24_filled"),
         QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "同步数据")), QStringLiteral("setting.sync")},
        {QStringLiteral("ic_fluent_settings_24_filled"),
         QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "其他设置")), QStringLiteral("setting.other")},
        {QStringLiteral("ic_fluent_delete_24_filled"),
         QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "缓存管理")), QStringLiteral("setting.cache")},
        {QStringLiteral("ic_fluent_earth_24_filled"), QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "语言偏好")),
         QStringLiteral("setting.language")},
        {QStringLiteral("ic_fluent_info_24_filled"), QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "关于我们")),
         QStringLiteral("setting.about")},
    };
    return items;
}

// A row's position here is the number runSupportAction() takes. The first row has no action behind
// it, so supportRowList() leaves it out.
const QList<SettingPage::SupportRow>& SettingPage::supportRows()
{
    static const QList<SupportRow> rows{
        {QStringLiteral("ic_fluent_share_ios_24_filled"),
         QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "推荐给朋友")), SupportAction::none},
        {QStringLiteral("ic_fluent_star_24_filled"),
         QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "评价Orvane")), SupportAction::review},
        {QStringLiteral("ic_fluent_question_circle_24_filled"),
         QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "帮助中心")), SupportAction::help},
        {QStringLiteral("ic_fluent_mail_24_filled"), QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "联系我们")),
         SupportAction::contact},
    };
    return rows;
}

// Only looks up the name; whether the page exists in the resources is checked by route().
RoutePage SettingPage::detailView(const QString& path)
{
    const QString name = pageName(path);
    if (name.isEmpty())
        return emptyPage();
    return {modulePage(name), {}, false};
}

RoutePage SettingPage::route(const QVariant& value)
{
    // A variant holding something that does not convert to SettingPageArgs gives
    // default-constructed arguments here, not an error.
    const QString path = value.value<SettingPageArgs>().path;
    // The bare path is the list itself; it has no entry in pageName() and would otherwise end at
    // the empty page.
    if (path == u"setting")
        return {listPage(), {}, true};
    // QFile does not read qrc: addresses, so the check below puts a colon before the URL's path.
    // For "setting.video" it looks for ":/qt/qml/Orvane/Settings/VideoSettingsView.qml".
    RoutePage page = detailView(path);
    // A category whose page this build does not have yet shows the empty page rather than
    // a route the stack cannot show.
    if (!QFile::exists(QLatin1Char(':') + page.component.path())) {
        ORV_LOG(QStringLiteral("detailView(path:)"),
                QStringLiteral("no page for \"%1\" in this build").arg(path));
        return emptyPage();
    }
    return page;
}

QUrl SettingPage::listPage()
{
    return modulePage(QStringLiteral("MobileSettingPage"));
}

// The number counts over all of supportRows(), not over the shorter list QML shows. With no review
// address, for example, the first visible row can be the help row, and its number is still 2.
void SettingPage::runSupportAction(int row) const
{
    const auto& rows = supportRows();
    // The number comes from QML, so one outside the table is ignored.
    if (row < 0 || row >= rows.size())
        return;
    const ProductInfo& product = ProductInfo::shared();
    switch (rows[row].action) {
    case SupportAction::none:
        return;
    case SupportAction::review:
        // An empty address needs no check here, because open() logs it and opens nothing.
        product.open(product.review());
        return;
    case SupportAction::help:
        product.open(product.website());
        return;
    // With no feedback address an empty text goes to open(), which logs it, so no mail link
    // without a recipient is built.
    case SupportAction::contact:
        // Without a feedback address there is nobody to write to.
        product.open(product.feedbackMail().isEmpty()
                         ? QString()
                         : feedbackMailLink(product.feedbackMail(), VersionFacts::current()));
        return;
    }
}

// route() reads the path back out of this same type, so the two must change together.
QVariant SettingPage::pageArgs(const QString& path) const
{
    return QVariant::fromValue(SettingPageArgs(path));
}

QVariantList SettingPage::categoryList() const
{
    QVariantList list;
    for (const SettingSidebarItem& item : categories()) {
        // QML gets plain maps, so the id is handed over as text.
        list.append(QVariantMap{{QStringLiteral("id"), item.id.toString(QUuid::WithoutBraces)},
                                {QStringLiteral("icon"), item.icon},
                                {QStringLiteral("title"), item.title},
                                {QStringLiteral("path"), item.path}});
    }
    return list;
}

QVariantList SettingPage::supportRowList() const
{
    // A row whose address this build does not have (or that never has one) is left out:
    // it could only be drawn, never used. "row" is what runSupportAction() takes.
    const ProductInfo& product = ProductInfo::shared();
    // Must test the same address that runSupportAction() opens for the action, such as the website
    // for help. Otherwise a row could be shown that opens nothing, or a working one be hidden.
    const auto hasAddress = [&product](SupportAction action) {
        switch (action) {
        case SupportAction::none:
            return false;
        case SupportAction::review:
            return !product.review().isEmpty();
        case SupportAction::help:
            return !product.website().isEmpty();
        case SupportAction::contact:
            return !product.feedbackMail().isEmpty();
        }
        // Reached only by a value outside the enum. With no default case above, the compiler can
        // warn when a new action is not handled.
        return false;
    };
    QVariantList list;
    const auto& rows = supportRows();
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const SupportRow& row = rows[index];
        if (!hasAddress(row.action))
            continue;
        // The index is taken before filtering, so skipped rows leave gaps in the numbers: without
        // a website address the list can hold 1 and 3.
        list.append(QVariantMap{{QStringLiteral("icon"), row.icon},
                                {QStringLiteral("caption"), row.caption},
                                {QStringLiteral("actionable"), true},
                                {QStringLiteral("row"), int(index)}});
    }
    return list;
}

QString SettingPage::versionLine() const
{
    // Asked for anew at each call, as in aboutVersion(); nothing is kept here.
    return VersionFacts::current().listLine();
}

QString SettingPage::aboutVersion() const
{
    return VersionFacts::current().aboutText();
}

} // namespace orvane

#include "moc_SettingPage.cpp"
