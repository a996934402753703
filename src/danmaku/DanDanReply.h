#pragma once

#include "danmaku/DanDanCommentsResult.h"
#include "danmaku/DanDanSearchResult.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace orvane {

// What the comment service answered one call with.
template <typename Record>
struct DanDanReply
{
    // The decoded answer; nothing when no answer came, it did not decode, or the service
    // refused the call.
    std::optional<Record> record;
    // The service refused the call (an HTTP 401 or 403, or an answer whose "success" is
    // false): the "errorMessage" it sent, empty when it sent none.
    std::optional<QString> refusal;
};

// One answer of the service, its HTTP status and body, read as a reply. Apart from a refusal
// the status does not matter: any body that decodes is the answer. The body is parsed once.
DanDanReply<DanDanSearchResult> readSearchReply(int status, QByteArrayView body);
DanDanReply<DanDanCommentsResult> readCommentsReply(int status, QByteArrayView body);

} // namespace orvane
