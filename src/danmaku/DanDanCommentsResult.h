#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace orvane {

// One comment as the service sends it.
struct DanDanComment
{
    qint64 cid = 0;
    // "time,mode,colour,sender"; DanmakuComment::parse reads it.
    QString p;
    // The comment's text.
    QString m;

    friend bool operator==(const DanDanComment&, const DanDanComment&) = default;
};

// The comment service's answer to a comment download.
struct DanDanCommentsResult
{
    qint64 count = 0;
    // In the answer's order.
    std::optional<QList<DanDanComment>> comments;

    friend bool operator==(const DanDanCommentsResult&, const DanDanCommentsResult&) = default;

    // Decoded as strictly as DanDanSearchResult::decode.
    static std::optional<DanDanCommentsResult> decode(QByteArrayView body);
};

} // namespace orvane
