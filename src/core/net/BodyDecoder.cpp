#include "core/net/BodyDecoder.h"

#include <QList>
#include <QString>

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

bool isSingleByteCharset(const QByteArray& charset)
{
    QStringDecoder ascii(charset.constData(), QStringDecoder::Flag::Stateless);
    if (!ascii.isValid())
        return false;
    QByteArray printable;
    for (char c = ' '; c < 0x7F; ++c)
        printable.append(c);
    printable.append("\t\n\v\f\r");
    const QString readAscii = ascii.decode(printable);
    if (ascii.hasError() || readAscii != QLatin1StringView(printable))
        return false;
    // A charset that leaves every byte above 0x7F unused (a 7-bit one such as ISO-2022-JP,
    // which writes its text in ASCII bytes) is none: it tells a text not written in it.
    bool anyRead = false;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        // A decoder keeps its error once it had one: each byte gets a new one.
        QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
        const char c = char(byte);
        if (QString(decoder.decode(QByteArrayView(&c, 1))).size() != 1)
            return false;
        anyRead = anyRead || !decoder.hasError();
    }
    return anyRead;
}

QByteArray charsetForBody(QByteArrayView body, const QByteArray& declared)
{
    if (!declared.isEmpty() && body.isValidUtf8() && isSingleByteCharset(declared))
        return "UTF-8";
    return declared;
}

QStringDecoder bodyDecoder(const QByteArray& contentType, QByteArrayView body, QStringDecoder::Flags flags)
{
    const QByteArray charset = charsetForBody(body, declaredCharset(contentType));
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.constData(), flags);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8, flags);
    return decoder;
}

} // namespace orvane
