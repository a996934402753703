#include "core/net/HTMLPageDecoder.h"

#include "core/net/BodyDecoder.h"

#include <QStringDecoder>

#include <optional>

namespace orvane {

namespace {

// How far into the page a <meta> charset still counts; later ones come too late for a
// browser as well.
constexpr qsizetype metaScanBytes = 1024;

// A single-byte label gives way to UTF-8 when the page's bytes are valid UTF-8 (charsetForBody).
std::optional<QStringDecoder> decoderNamed(const QByteArray& named, QByteArrayView page)
{
    const QByteArray charset = charsetForBody(page, named);
    if (charset.isEmpty())
        return std::nullopt;
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return std::nullopt;
    return decoder;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The value of the first "charset=" inside one <meta …> tag, lower-cased.
QByteArray charsetInTag(QByteArrayView tag)
{
    qsizetype at = tag.indexOf("charset");
    while (at >= 0) {
        qsizetype i = at + 7;
        while (i < tag.size() && isSpace(tag[i]))
            ++i;
        if (i < tag.size() && tag[i] == '=') {
            ++i;
            while (i < tag.size() && isSpace(tag[i]))
                ++i;
            if (i < tag.size() && (tag[i] == '"' || tag[i] == '\''))
                ++i;
            const qsizetype start = i;
            while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '"' && tag[i] != '\'' && tag[i] != ';' &&
                   tag[i] != '/' && tag[i] != '>')
                ++i;
            if (i > start)
                return tag.sliced(start, i - start).toByteArray();
        }
        at = tag.indexOf("charset", at + 7);
    }
    return {};
}

// The charset named by a <meta charset="…"> or <meta http-equiv … content="…; charset=…"> in
// the first KiB of the page; empty when there is none.
QByteArray metaCharset(const QByteArray& page)
{
    const QByteArray head = page.left(metaScanBytes).toLower();
    qsizetype start = head.indexOf("<meta");
    while (start >= 0) {
        const qsizetype end = head.indexOf('>', start);
        const QByteArrayView tag = QByteArrayView(head).sliced(start, (end < 0 ? head.size() : end) - start);
        QByteArray charset = charsetInTag(tag);
        if (!charset.isEmpty()) {
            // A page whose <meta> could be read byte by byte is not UTF-16 or UTF-32, whatever it
            // claims: such a claim means UTF-8.
            if (charset.startsWith("utf-16") || charset.startsWith("utf-32"))
                return "utf-8";
            return charset;
        }
        if (end < 0)
            break;
        start = head.indexOf("<meta", end);
    }
    return {};
}

} // namespace

QString decodeHTMLPage(const QByteArray& bytes, const QByteArray& contentType)
{
    // A declared charset decodes leniently: a title is still worth having when some other
    // part of the page is broken.
    if (std::optional<QStringDecoder> decoder = decoderNamed(declaredCharset(contentType), bytes))
        return decoder->decode(bytes);
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*marked).decode(bytes);
    if (std::optional<QStringDecoder> decoder = decoderNamed(metaCharset(bytes), bytes))
        return decoder->decode(bytes);
    // A stateful decoder keeps an incomplete last character to itself instead of flagging it.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

} // namespace orvane
