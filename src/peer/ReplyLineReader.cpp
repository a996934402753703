/*
 * Collects a peer's bytes in pending_ and cuts them at LF, either at once through feed() and
 * feedLines() or one line per takeLine() after append(). The limit applies to the line at the
 * front. Once that is too long, the buffer is dropped and overlong_ stops further reading for
 * good.
 */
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
        // Lines before a too long one are still returned: with a limit of 4, "ab", LF, "cdefgh"
        // gives "ab", and the 6 bytes left then trip frontIsOverlong().
        if (end - from > limit_)
            break;
        lines.append(pending_.mid(from, end - from));
    }
    pending_.remove(0, from);
    if (frontIsOverlong()) {
        pending_.clear();
        overlong_ = true;
    }
    return lines;
}

void ReplyLineReader::append(const QByteArray& piece)
{
    if (overlong_)
        return;
    pending_ += piece;
    if (frontIsOverlong()) {
        pending_.clear();
        overlong_ = true;
    }
}

std::optional<QByteArray> ReplyLineReader::takeLine()
{
    const qsizetype end = overlong_ ? -1 : pending_.indexOf('\n');
    if (end < 0)
        return std::nullopt;
    QByteArray line = pending_.left(end);
    pending_.remove(0, end + 1);
    // The next line has moved to the front and is measured now; the line already taken is returned
    // either way.
    if (frontIsOverlong()) {
        pending_.clear();
        overlong_ = true;
    }
    return line;
}

bool ReplyLineReader::frontIsOverlong() const
{
    const qsizetype end = pending_.indexOf('\n');
    // Without an LF the whole buffer counts, so a line that never ends is caught too.
    return (end < 0 ? pending_.size() : end) > limit_;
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
