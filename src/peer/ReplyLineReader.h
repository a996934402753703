#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// Splits what a peer sends into LF-terminated lines and gives each as the text a log shows:
// decoded from UTF-8 with control characters escaped (so a peer cannot forge log lines), or
// "无法解码的消息". A line longer than its limit ends the reader.
class ReplyLineReader
{
public:
    static constexpr qsizetype maxLineLength = 64 * 1024;

    explicit ReplyLineReader(qsizetype lineLimit = maxLineLength)
        : limit_(lineLimit)
    {}

    // The texts of the lines this piece completes.
    QStringList feed(const QByteArray& piece);
    // The same lines as they came, without their LF.
    QList<QByteArray> feedLines(const QByteArray& piece);
    // Keeps the piece for takeLine(), for a reader that takes lines only as fast as it can
    // answer them.
    void append(const QByteArray& piece);
    // The oldest whole line held, without its LF.
    std::optional<QByteArray> takeLine();
    // True once a line ran over the limit; nothing is read after that.
    bool isOverlong() const { return overlong_; }
    qsizetype buffered() const { return pending_.size(); }

    static QString shownText(const QByteArray& line);

private:
    // The line at the front cannot end within the limit any more.
    bool frontIsOverlong() const;

    qsizetype limit_;
    QByteArray pending_;
    bool overlong_ = false;
};

} // namespace orvane
