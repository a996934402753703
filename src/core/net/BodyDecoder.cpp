#include "core/net/BodyDecoder.h"

#include <QList>

namespace orvane {

QByteArray declaredCharset(const QByteArray& contentType)
{
    const QList<QByteArray> parameters = contentType.split(';');
    for (qsizetype i = 1; i < parameters.size(); ++i) {
        const QByteArray parameter = parameters[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

QStringDecoder bodyDecoder(const QByteArray& contentType, QStringDecoder::Flags flags)
{
    const QByteArray charset = declaredCharset(contentType);
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.constData(), flags);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8, flags);
    return decoder;
}

} // namespace orvane
