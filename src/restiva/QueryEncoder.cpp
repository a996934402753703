/*
 * Flattens a map of nested values into a URL query string. encode hands each entry to
 * addComponents, which descends through maps and lists and extends the key on the way, until each
 * plain value gives one escaped pair. append joins the result to a query the URL may already have.
 */
#include "restiva/QueryEncoder.h"

#include <QStringList>

namespace orvane {

namespace {

bool staysAsIs(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/' || c == '?';
}

QString valueText(const AnyValue& value)
{
    if (const bool* flag = value.boolean())
        return *flag ? QStringLiteral("1") : QStringLiteral("0");
    return value.description();
}

// The map {a: {b: [1, 2]}} gives the keys "a[b][]" twice, written as "a%5Bb%5D%5B%5D=1" and
// "a%5Bb%5D%5B%5D=2". An empty map or list adds no pair.
void addComponents(const QString& key, const AnyValue& value, QStringList& pairs)
{
    if (const AnyValue::Map* map = value.map()) {
        for (const auto& [subkey, item] : *map)
            addComponents(key + QLatin1Char('[') + subkey + QLatin1Char(']'), item, pairs);
    } else if (const AnyValue::List* list = value.list()) {
        for (const AnyValue& item : *list)
            addComponents(key + QStringLiteral("[]"), item, pairs);
    } else {
        pairs.append(QueryEncoder::escape(key) + QLatin1Char('=') + QueryEncoder::escape(valueText(value)));
    }
}

} // namespace

QString QueryEncoder::escape(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QString escaped;
    escaped.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (staysAsIs(c)) {
            escaped += QLatin1Char(c);
        } else {
            // A plain char may be signed, and a negative value would index outside the digit
            // table. "é" is the bytes C3 A9 and becomes "%C3%A9".
            const auto byte = static_cast<unsigned char>(c);
            escaped += QLatin1Char('%');
            escaped += QLatin1Char(hex[byte >> 4]);
            escaped += QLatin1Char(hex[byte & 0xF]);
        }
    }
    return escaped;
}

QString QueryEncoder::encode(const AnyValue::Map& parameters)
{
    QStringList pairs;
    for (const auto& [key, value] : parameters)
        addComponents(key, value, pairs);
    return pairs.join(QLatin1Char('&'));
}

QUrl QueryEncoder::append(const QUrl& url, const AnyValue::Map& parameters)
{
    // Without this return an existing query would gain a trailing "&".
    if (parameters.empty())
        return url;
    QUrl result = url;
    const QString encoded = encode(parameters);
    result.setQuery(url.hasQuery() ? url.query(QUrl::FullyEncoded) + QLatin1Char('&') + encoded : encoded,
                    QUrl::StrictMode);
    return result;
}

} // namespace orvane
