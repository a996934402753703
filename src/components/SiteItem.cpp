/*
 * Turns a site's type into the icon and tint of its badge, and keeps the texts shown beside it.
 * icon() and tint() both look the badge up anew from the stored type, so the two stay in step and
 * nothing is cached.
 */
#include "components/SiteItem.h"

#include "components/SystemColor.h"

namespace orvane {

namespace {

struct Badge
{
    const char* icon;
    QColor tint;
};

Badge badgeFor(std::optional<SiteModel::SiteType> type)
{
    using enum SiteModel::SiteType;
    if (!type)
        return {"server.rack", SystemColor::blue()};
    switch (*type) {
    case emby:
        return {"logo_emby", SystemColor::green()};
    case jellyfin:
        return {"logo_jellyfin", SystemColor::purple()};
    case plex:
        return {"play.rectangle.fill", SystemColor::orange()};
    case alist:
        return {"list.bullet.rectangle", SystemColor::blue()};
    case webdav:
        return {"folder.fill", SystemColor::cyan()};
    case onedrive:
        return {"cloud.fill", SystemColor::blue()};
    case cloud189:
        return {"icloud.fill", SystemColor::red()};
    }
    // The switch has no default, so a compiler can warn when a new type lacks a badge; a value
    // outside the enum lands here.
    return {"server.rack", SystemColor::blue()};
}

} // namespace

SiteItem::SiteItem(const SiteModel& site)
    : SiteItem(site.name, site.serverUrl, site.siteKind())
{}

SiteItem::SiteItem(QString name, QString serverUrl, std::optional<SiteModel::SiteType> type)
    : name_(std::move(name))
    , serverUrl_(std::move(serverUrl))
    , type_(type)
{}

QString SiteItem::displayName() const
{
    return name_.isEmpty() ? serverUrl_ : name_;
}

QString SiteItem::icon() const
{
    return QString::fromLatin1(badgeFor(type_).icon);
}

bool SiteItem::iconIsAsset() const
{
    const QString name = icon();
    // Keep this in step with badgeFor: a badge drawn from a picture must be named here too.
    return name == u"logo_emby" || name == u"logo_jellyfin";
}

QColor SiteItem::tint() const
{
    return badgeFor(type_).tint;
}

} // namespace orvane

#include "moc_SiteItem.cpp"
