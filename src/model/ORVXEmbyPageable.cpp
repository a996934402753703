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

QString maskedExcerpt(const QByteArray& body)
{
    static const QRegularExpression secretValue(
        QStringLiteral(
            R"re(("(?:AccessToken|access_token|api_key|ApiKey|X-Emby-Token|token|Password|Pw|sign)"\s*:\s*")(?:[^"\\]|\\.)*"?)re"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = QString::fromUtf8(body.left(kScannedLength));
    text.replace(secretValue, QStringLiteral(R"(\1<redacted>")"));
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
