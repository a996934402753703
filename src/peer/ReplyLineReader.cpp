#include "peer/ReplyLineReader.h"

#include <QStringDecoder>

namespace orvane {

QStringList ReplyLineReader::feed(const QByteArray& piece)
{
    QStringList texts;
    for (const QByteArray& line : feedLines(piece))
        texts.append(shownText(line));
    return texts;
}

QList<QByteArray> ReplyLineReader::feedLines(const QByteArray& piece)
{
    QList<QByteArray> lines;
    if (overlong_)
        return lines;
    pending_ += piece;
    qsizetype from = 0;
    for (qsizetype end = 0; (end = pending_.indexOf('\n', from)) >= 0; from = end + 1) {
        if (end - from > maxLineLength)
            break;
        lines.append(pending_.mid(from, end - from));
    }
    pending_.remove(0, from);
    const qsizetype nextEnd = pending_.indexOf('\n');
    if ((nextEnd < 0 ? pending_.size() : nextEnd) > maxLineLength) {
        pending_.clear();
        overlong_ = true;
    }
    return lines;
}

QString ReplyLineReader::shownText(const QByteArray& line)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(line);
    if (decoder.hasError())
        return QStringLiteral(QT_TRANSLATE_NOOP("Orvane", "无法解码的消息"));
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0x2028 || u == 0x2029)
            shown += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace orvane
