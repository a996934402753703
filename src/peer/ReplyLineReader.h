#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

// Splits what a peer sends into LF-terminated lines and gives each as the text a log shows:
// decoded from UTF-8 with control characters escaped (so a peer cannot forge log lines), or
// "无法解码的消息". A line longer than maxLineLength ends the reader.
class ReplyLineReader
{
public:
    static constexpr qsizetype maxLineLength = 64 * 1024;

    // The texts of the lines this piece completes.
    QStringList feed(const QByteArray& piece);
    // The same lines as they came, without their LF.
    QList<QByteArray> feedLines(const QByteArray& piece);
    // True once a line ran over the limit; nothing is read after that.
    bool isOverlong() const { return overlong_; }
    qsizetype buffered() const { return pending_.size(); }

    static QString shownText(const QByteArray& line);

private:
    QByteArray pending_;
    bool overlong_ = false;
};

} // namespace orvane
