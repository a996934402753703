/*
 * Converts between hex text and QColor, going through a 64-bit number when reading and through
 * truncated bytes when writing.
 */
#include "components/HexColor.h"

#include <limits>

namespace orvane {

namespace {

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

quint64 scanHex(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        hexDigit(text[i + 2]) >= 0)
        i += 2;
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            break;
        // Another shift would push set bits out at the top. Once saturated the value stays at the
        // maximum, so 17 digits such as "10000000000000000" end as white.
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            value = std::numeric_limits<quint64>::max();
        else
            value = (value << 4) | quint64(digit);
    }
    return value;
}

// The component times 255, truncated; from the colour's exact 16-bit value, so a colour
// made from bytes gives its bytes back.
int truncatedByte(quint16 component)
{
    // Byte 0x80 is held as 0x8080, and 32896 * 255 / 65535 is exactly 128. The largest product
    // still fits 32 bits.
    return int(quint32(component) * 255u / 65535u);
}

} // namespace

QColor decodeHexColor(const QString& text)
{
    // Short forms are not expanded: "#fff" is the number 0x000fff, giving red 0, green 15, blue
    // 255. Of eight digits the first two are dropped.
    const quint64 value = scanHex(QString(text).remove(u'#'));
    return QColor(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

QColor decodeHexColor(const nlohmann::ordered_json& object, const char* key)
{
    return decodeHexColor(QString::fromStdString(object.at(key).get<std::string>()));
}

QString hexString(const QColor& color)
{
    const QRgba64 rgb = color.rgba64();
    const int value =
        (truncatedByte(rgb.red()) << 16) | (truncatedByte(rgb.green()) << 8) | truncatedByte(rgb.blue());
    return QStringLiteral("#%1").arg(value, 6, 16, QLatin1Char('0'));
}

} // namespace orvane
