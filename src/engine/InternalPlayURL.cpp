/*
 * Recognises play requests by their prefix, splits their query into named items and renders those
 * items for a log line. parse() fills the map first and then takes the source and option from it;
 * logDescription() works from the same map and shortens those two items.
 */
#include "engine/InternalPlayURL.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace orvane {

namespace {

const QString prefix = QStringLiteral("orvane://play");

QString withoutQuery(const QString& url)
{
    // User info goes along with the query and fragment, as each of them can carry credentials.
    return QUrl(url)
        .adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString(QUrl::FullyEncoded);
}

QString sourceForLog(const QString& source)
{
    // A source is either a JSON object of URLs or one plain URL; text that does not parse as an
    // object is treated as the latter.
    const QJsonDocument json = QJsonDocument::fromJson(source.toUtf8());
    if (!json.isObject())
        return withoutQuery(source);
    QStringList parts;
    const QJsonObject object = json.object();
    // A value that is not a string becomes empty text, so only its key shows.
    for (auto it = object.begin(); it != object.end(); ++it)
        parts.append(QStringLiteral("%1: %2").arg(it.key(), withoutQuery(it.value().toString())));
    return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}");
}

QString optionForLog(const QString& option)
{
    const QJsonDocument json = QJsonDocument::fromJson(option.toUtf8());
    if (!json.isObject())
        return QStringLiteral("<unreadable>");
    return QStringLiteral("[") + json.object().keys().join(QStringLiteral(", ")) + QStringLiteral("]");
}

} // namespace

bool InternalPlayURL::isInternal(const QString& text)
{
    return text.startsWith(prefix);
}

std::optional<InternalPlayURL> InternalPlayURL::parse(const QString& text)
{
    if (!isInternal(text))
        return std::nullopt;
    InternalPlayURL url;
    const QUrlQuery query(QUrl(text, QUrl::TolerantMode));
    // Values are decoded after the query is split, so an encoded "&" inside a value does not start
    // a new item.
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded))
        url.items.insert(name, value);
    url.source = url.items.value(QStringLiteral("source"), text);
    // Testing for the key keeps an option that is present but empty apart from one that is absent,
    // which leaves optionText unset.
    if (url.items.contains(QStringLiteral("option")))
        url.optionText = url.items.value(QStringLiteral("option"));
    return url;
}

QString InternalPlayURL::logDescription() const
{
    QStringList parts;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        QString value = it.value();
        if (it.key() == QStringLiteral("source"))
            value = sourceForLog(value);
        else if (it.key() == QStringLiteral("option"))
            value = optionForLog(value);
        parts.append(QStringLiteral("%1 = %2").arg(it.key(), value));
    }
    return QStringLiteral("{") + parts.join(QStringLiteral("; ")) + QStringLiteral("}");
}

} // namespace orvane
