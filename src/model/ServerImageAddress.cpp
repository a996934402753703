#include "model/ServerImageAddress.h"

#include "model/ORVXEmbyActorModel.h"
#include "settings/OtherSettings.h"

#include <QUrl>

#include <array>

namespace orvane::serverimage {

namespace {

// The characters a path segment or query value carries unescaped, by ASCII code.
constexpr std::array<bool, 128> kUnreserved = [] {
    std::array<bool, 128> table{};
    for (char16_t u = 0; u < 128; ++u) {
        table[u] = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                   u == u'-' || u == u'.' || u == u'_' || u == u'~';
    }
    return table;
}();

bool allUnreserved(const QString& value)
{
    // Without a branch per character: a page checks a few hundred thousand ids and tags, and
    // a branch on every character costs more than looking each one up.
    bool reserved = false;
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        reserved |= u >= 128 || !kUnreserved[u & 127];
    }
    return !reserved;
}

QString escaped(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString base(const QString& url, const QString& prefix)
{
    QString result = url;
    if (!result.endsWith(QLatin1Char('/')))
        result.append(QLatin1Char('/'));
    if (prefix.isEmpty())
        result.chop(1);
    return result;
}

QString qualityQuery(PictureQuality quality)
{
    switch (quality) {
    case PictureQuality::High:
        return QStringLiteral("maxHeight=720&quality=90");
    case PictureQuality::Normal:
        return QStringLiteral("maxHeight=338&maxWidth=600&quality=90");
    case PictureQuality::Low:
        return QStringLiteral("maxHeight=338&maxWidth=600&quality=70");
    }
    return {};
}

QString currentQualityQuery()
{
    return qualityQuery(OtherSettings::shared().pictureQuality());
}

namespace {

QString picturePath(QLatin1String kind, const QString& query)
{
    return QLatin1String("/Images/") + kind + QLatin1Char('?') + query + QLatin1String("&tag=");
}

} // namespace

ItemAddresses::ItemAddresses(const QString& url, const QString& prefix)
    : items(base(url, prefix) + prefix + QLatin1String("/Items/"))
    , query(currentQualityQuery())
    , primary(picturePath(QLatin1String("Primary"), query))
    , logo(picturePath(QLatin1String("Logo"), query))
    , thumb(picturePath(QLatin1String("Thumb"), query))
    , backdrop(picturePath(QLatin1String("Backdrop"), query))
    , indexedBackdrop(QLatin1Char('?') + query + QLatin1String("&tag="))
    , personPrimary(personPicturePath())
{}

QString personPicturePath()
{
    return picturePath(QLatin1String("Primary"),
                       QString::fromLatin1(ORVXEmbyActorModel::kPersonPictureQuery));
}

QString component(const QString& value)
{
    // Every id and tag a server sends passes unchanged, without a copy.
    return allUnreserved(value) ? value : escaped(value);
}

Component::Component(const QString& value)
{
    if (allUnreserved(value)) {
        view_ = value;
    } else {
        escaped_ = escaped(value);
        view_ = escaped_;
    }
}

} // namespace orvane::serverimage
