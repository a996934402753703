#include "SecretCheck.h"

#include "FuzzTarget.h"

#include <QUrl>

#include <algorithm>
#include <array>
#include <cctype>

namespace orvane::fuzz {

namespace {

// Members whose values are credentials, in any letter case.
constexpr std::array jsonSecretKeys{"AccessToken", "access_token", "api_key", "ApiKey",       "X-Emby-Token",
                                    "token",       "Password",     "Pw",      "refresh_token"};

// The query keys whose values logged addresses must never show.
constexpr std::array urlSecretKeys{"api_key", "ApiKey", "X-Emby-Token", "token", "access_token", "sign"};

bool isJsonSecretKey(const QByteArray& key)
{
    return std::any_of(jsonSecretKeys.begin(), jsonSecretKeys.end(),
                       [&](const char* secret) { return key.compare(secret, Qt::CaseInsensitive) == 0; });
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads a JSON string starting after its opening quote; answers the position after the
// closing quote (or the end) and collects the positions of plain characters.
qsizetype readString(const QByteArray& text, qsizetype i, QList<qsizetype>* plain)
{
    while (i < text.size() && text.at(i) != '"') {
        if (text.at(i) == '\\') {
            // "\uXXXX" keeps its digits; any other escape its one letter.
            i += (i + 1 < text.size() && text.at(i + 1) == 'u') ? 6 : 2;
            continue;
        }
        if (plain)
            plain->append(i);
        ++i;
    }
    return std::min(i + 1, text.size());
}

qsizetype skipSpace(const QByteArray& text, qsizetype i)
{
    while (i < text.size() && isSpace(text.at(i)))
        ++i;
    return i;
}

// Positions of `text[from, to)` that are not part of a percent escape.
void appendUnescaped(const QByteArray& text, qsizetype from, qsizetype to, QList<qsizetype>& positions)
{
    for (qsizetype i = from; i < to; ++i) {
        if (text.at(i) == '%') {
            i += 2;
            continue;
        }
        positions.append(i);
    }
}

// A byte no address holds as itself: the end of one that is quoted in other text.
bool endsEmbeddedAddress(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return c == '"' || c == '\\' || c == '<' || byte < 0x20 || byte == 0x7f;
}

char rotated(char c)
{
    if (c >= 'a' && c <= 'z')
        return c == 'z' ? 'a' : char(c + 1);
    if (c >= 'A' && c <= 'Z')
        return c == 'Z' ? 'A' : char(c + 1);
    if (c >= '0' && c <= '9')
        return c == '9' ? '0' : char(c + 1);
    return c;
}

} // namespace

QList<qsizetype> jsonSecretPositions(const QByteArray& text)
{
    QList<qsizetype> positions;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) != '"') {
            ++i;
            continue;
        }
        const qsizetype keyStart = i + 1;
        i = readString(text, keyStart, nullptr);
        const QByteArray key = text.mid(keyStart, std::max<qsizetype>(0, i - 1 - keyStart));
        if (!isJsonSecretKey(key))
            continue;
        qsizetype next = skipSpace(text, i);
        if (next >= text.size() || text.at(next) != ':')
            continue;
        next = skipSpace(text, next + 1);
        if (next >= text.size() || text.at(next) != '"')
            continue;
        i = readString(text, next + 1, &positions);
    }
    return positions;
}

QList<qsizetype> urlSecretPositions(const QByteArray& text)
{
    QList<qsizetype> positions;
    // User-info only follows a scheme at the very start ("http:x://u:p@h" has none).
    qsizetype schemeEnd = 0;
    while (schemeEnd < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text.at(schemeEnd))) || text.at(schemeEnd) == '+' ||
            text.at(schemeEnd) == '-' || text.at(schemeEnd) == '.'))
        ++schemeEnd;
    if (schemeEnd > 0 && text.mid(schemeEnd, 3) == "://") {
        const qsizetype authority = schemeEnd + 3;
        qsizetype authorityEnd = text.size();
        for (const char delimiter : {'/', '?', '#'}) {
            const qsizetype at = text.indexOf(delimiter, authority);
            if (at >= 0)
                authorityEnd = std::min(authorityEnd, at);
        }
        const qsizetype at = text.lastIndexOf('@', authorityEnd - 1);
        if (at >= authority)
            appendUnescaped(text, authority, at, positions);
    }

    const qsizetype fragment = text.indexOf('#');
    const qsizetype query = text.indexOf('?');
    if (query < 0 || (fragment >= 0 && fragment < query))
        return positions;
    // An address inside other text (a JSON string, markup) ends where that text's own
    // syntax begins: what follows is no part of its query.
    qsizetype queryEnd = query + 1;
    while (queryEnd < text.size() && text.at(queryEnd) != '#' && !endsEmbeddedAddress(text.at(queryEnd)))
        ++queryEnd;
    qsizetype itemStart = query + 1;
    while (itemStart <= queryEnd) {
        qsizetype itemEnd = text.indexOf('&', itemStart);
        if (itemEnd < 0 || itemEnd > queryEnd)
            itemEnd = queryEnd;
        const qsizetype equals = text.indexOf('=', itemStart);
        if (equals >= 0 && equals < itemEnd) {
            const QString key = QUrl::fromPercentEncoding(text.mid(itemStart, equals - itemStart));
            const bool secret = std::any_of(urlSecretKeys.begin(), urlSecretKeys.end(),
                                            [&](const char* name) { return key == QLatin1String(name); });
            if (secret)
                appendUnescaped(text, equals + 1, itemEnd, positions);
        }
        itemStart = itemEnd + 1;
    }
    return positions;
}

QByteArray disguised(const QByteArray& text, const QList<qsizetype>& positions)
{
    QByteArray changed = text;
    for (const qsizetype position : positions)
        changed[position] = rotated(changed.at(position));
    return changed;
}

void checkSecretsHidden(const QByteArray& input, const QList<qsizetype>& positions,
                        const std::function<QStringList(const QByteArray&)>& show, const char* what)
{
    const QByteArray other = disguised(input, positions);
    if (other == input)
        return;
    const QStringList shown = show(input);
    const QStringList shownForOther = show(other);
    if (shown == shownForOther)
        return;
    QString detail;
    for (qsizetype i = 0; i < std::max(shown.size(), shownForOther.size()); ++i) {
        const QString line = shown.value(i);
        if (line != shownForOther.value(i)) {
            detail = QStringLiteral("this line changes with the secret: ") + line;
            break;
        }
    }
    fail(what, detail);
}

} // namespace orvane::fuzz
