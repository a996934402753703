#pragma once

#include "danmaku/DanDanCommentsResult.h"
#include "danmaku/DanDanSearchResult.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace orvane {

// Why a call answered neither a record nor a refusal.
enum class DanDanFailure
{
    none,          // it did answer one of them, or its caller stopped it
    noService,     // no usable service address is set: nothing was sent
    noAnswer,      // no answer came: no connection, a time-out
    serviceFailed, // the service answered a status outside 2xx with nothing that reads
    unreadable,    // an answer came but does not read, or broke off
};

// What the comment service answered one call with.
template <typename Record>
struct DanDanReply
{
    // The decoded answer; nothing when no answer came, it did not decode, or the service
    // refused the call.
    std::optional<Record> record;
    // The service refused the call (an HTTP 401 or 403, or an answer whose "success" is
    // false): the "errorMessage" of its body, else its "X-Error-Message" header; empty when it
    // sent neither.
    std::optional<QString> refusal;
    DanDanFailure failure = DanDanFailure::none;
    // The answer's HTTP status; 0 when none came.
    int status = 0;
};

// One answer of the service, its HTTP status, body and "X-Error-Message" header, read as a
// reply. Apart from a refusal the status does not matter: any body that decodes is the answer.
// The body is parsed once.
DanDanReply<DanDanSearchResult> readSearchReply(int status, QByteArrayView body, const QString& errorHeader);
DanDanReply<DanDanCommentsResult> readCommentsReply(int status, QByteArrayView body,
                                                    const QString& errorHeader);

} // namespace orvane
