#include "model/ServerImageAddress.h"

#include "settings/OtherSettings.h"

#include <QUrl>

namespace orvane::serverimage {

namespace {

bool isUnreserved(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' ||
           u == u'.' || u == u'_' || u == u'~';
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

ItemAddresses::ItemAddresses(const QString& url, const QString& prefix)
    : items(base(url, prefix) + prefix + QLatin1String("/Items/"))
    , query(currentQualityQuery())
{}

QString component(const QString& value)
{
    // Every id and tag a server sends passes unchanged, without a copy. A plain loop: a page
    // checks a few hundred thousand of them.
    for (const QChar c : value) {
        if (!isUnreserved(c.unicode()))
            return QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return value;
}

} // namespace orvane::serverimage
