#include "model/ORVXEmbyPageable.h"

#include "core/platform/Log.h"
#include "core/registry/JsonErrorText.h"

#include <QRegularExpression>

namespace orvane::pageable {

namespace {

// Enough of a body to recognise it in a log, too little to carry a listing.
constexpr qsizetype kExcerptLength = 200;
// The excerpt is masked before it is cut, so a value cut in half is masked too.
constexpr qsizetype kScannedLength = 4096;

// A credential's name as a pattern that also matches it with any of its characters escaped,
// as JSON ("\u0054") or an address ("%54") may write it.
QString escapedSecretNamePattern(QStringView name)
{
    const auto hexOf = [](QChar c) { return QString::number(c.unicode(), 16).rightJustified(2, u'0'); };
    QString pattern;
    for (const QChar c : name) {
        const QString codes = QStringLiteral("(?:%1|%2)").arg(hexOf(c.toLower()), hexOf(c.toUpper()));
        pattern += QStringLiteral(R"((?:%1|\\u00%2|%%2))").arg(QRegularExpression::escape(QString(c)), codes);
    }
    return pattern;
}

// The first place that names a credential: a member ("AccessToken": or, inside a string,
// \"AccessToken\":) or a query key of an address the answer holds (?api_key= or &token=,
// the "&" also written as \u0026, the address also escaped inside another one).
const QRegularExpression& secretKeyPattern()
{
    static const QRegularExpression pattern = [] {
        QStringList names;
        for (const char* name : {"AccessToken", "access_token", "api_key", "ApiKey", "X-Emby-Token", "token",
                                 "Password", "Pw", "sign", "refresh_token"})
            names.append(escapedSecretNamePattern(QString::fromLatin1(name)));
        const QString name = QStringLiteral("(?:%1)").arg(names.join(u'|'));
        const QString member = QStringLiteral(R"(\\?"%1\\?"(?:\s*:\s*\\?"?)?)").arg(name);
        const QString query =
            QStringLiteral(R"((?:[?&]|\\u0026|%3F|%26))") + name + QStringLiteral("(?:=|%3D)");
        return QRegularExpression(QStringLiteral("%1|%2").arg(member, query),
                                  QRegularExpression::CaseInsensitiveOption);
    }();
    return pattern;
}

QString maskedExcerpt(const QByteArray& body)
{
    QString text = QString::fromUtf8(body.left(kScannedLength));
    // Nothing after the first credential's name is shown: in an answer that cannot be read,
    // no reading of where its value ends can be trusted (a broken value before it may take
    // the quote that opens the next key).
    const QRegularExpressionMatch secret = secretKeyPattern().match(text);
    if (secret.hasMatch())
        text = text.left(secret.capturedEnd()) + QStringLiteral("<redacted>");
    // One log line per entry, however the server laid out its answer.
    text = text.simplified();
    if (text.size() > kExcerptLength)
        text = text.left(kExcerptLength) + QStringLiteral("…");
    return text;
}

} // namespace

void logUnreadablePage(const QByteArray& body, const std::exception& error)
{
    const QString function = QStringLiteral("decodePageable(type:json:)");
    ORV_LOG(function,
            QStringLiteral("Received %1 bytes: %2").arg(QString::number(body.size()), maskedExcerpt(body)));
    ORV_LOG(function, QStringLiteral("Failed to decode JSON: ") + jsonErrorText(error));
}

void logUnreadableArray(const std::exception& error)
{
    ORV_LOG(QStringLiteral("decodeArray(type:json:)"),
            QStringLiteral("Failed to decode JSON: ") + jsonErrorText(error));
}

} // namespace orvane::pageable
