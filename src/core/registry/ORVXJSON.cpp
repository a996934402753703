/*
 * Converts JSON text to a QVariant tree through QJsonDocument, turning each failure into an
 * invalid QVariant.
 */
#include "core/registry/ORVXJSON.h"

#include "core/platform/Log.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace orvane {

QVariant ORVXJSON::parse(const QString& json)
{
    if (json.isNull())
        return {};
    QJsonParseError error;
    // The parser works on UTF-8, so the logged offset counts bytes, not QString characters.
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || document.isNull()) {
        ORVX_LOG(QStringLiteral("+[ORVXJSON parse:]"),
                 QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
        return {};
    }
    return document.toVariant();
}

} // namespace orvane
