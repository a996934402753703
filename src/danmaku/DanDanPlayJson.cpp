// Strict readers of the comment service's two answers: one key of the wrong type anywhere
// fails the whole answer, the way the service's records are declared.

#include "danmaku/DanDanCommentsResult.h"
#include "danmaku/DanDanReply.h"
#include "danmaku/DanDanSearchResult.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace orvane {

namespace {

using Json = nlohmann::json;

// Thrown inside the readers only; decode() turns it into no value.
struct Malformed
{};

// Treats null like a missing key. The pointer leads into the parsed document, so it is valid only
// while that document lives.
const Json* find(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

const Json& required(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    if (!value)
        throw Malformed{};
    return *value;
}

// A whole number that fits 64 signed bits; 5.0 counts, 5.5 does not.
qint64 toInteger(const Json& value)
{
    // The library also counts unsigned numbers as integers, so they are excluded here and get
    // their own range check below.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<qint64>();
    if (value.is_number_unsigned()) {
        const auto number = value.get<quint64>();
        if (number > quint64(std::numeric_limits<qint64>::max()))
            throw Malformed{};
        return qint64(number);
    }
    // Numbers written with a point or exponent arrive as doubles: 1e3 gives 1000, while 5.5
    // differs from its truncated 5 and fails.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 2^63 itself is out of range; every double below it converts exactly.
        if (std::trunc(number) == number && number >= -9223372036854775808.0 &&
            number < 9223372036854775808.0)
            return qint64(number);
    }
    throw Malformed{};
}

QString toText(const Json& value)
{
    if (!value.is_string())
        throw Malformed{};
    const std::string& text = value.get_ref<const std::string&>();
    // The length is passed on, so a NUL character inside the text does not cut it short.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool toBool(const Json& value)
{
    if (!value.is_boolean())
        throw Malformed{};
    return value.get<bool>();
}

// Only absence or null gives no value; a number where text belongs still throws.
std::optional<QString> optionalText(const Json& object, const char* key)
{
    if (const Json* value = find(object, key))
        return toText(*value);
    return std::nullopt;
}

const Json& objectValue(const Json& value)
{
    if (!value.is_object())
        throw Malformed{};
    return value;
}

// A missing key gives no list and [] gives an empty one. An element that is not an object, or that
// `read` rejects, throws and so discards the whole list rather than just that element.
template <typename Record, typename Read>
std::optional<QList<Record>> optionalList(const Json& object, const char* key, Read read)
{
    const Json* value = find(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_array())
        throw Malformed{};
    QList<Record> list;
    list.reserve(qsizetype(value->size()));
    for (const Json& element : *value)
        list.append(read(objectValue(element)));
    return list;
}

DanDanEpisode readEpisode(const Json& object)
{
    DanDanEpisode episode;
    episode.episodeId = toInteger(required(object, "episodeId"));
    episode.episodeTitle = optionalText(object, "episodeTitle");
    return episode;
}

DanDanAnime readAnime(const Json& object)
{
    DanDanAnime anime;
    anime.animeId = toInteger(required(object, "animeId"));
    anime.animeTitle = optionalText(object, "animeTitle");
    anime.type = optionalText(object, "type");
    anime.typeDescription = optionalText(object, "typeDescription");
    // A malformed episode throws through here as well, so it fails the anime and the answer that
    // holds it.
    anime.episodes = optionalList<DanDanEpisode>(object, "episodes", readEpisode);
    return anime;
}

// All three keys are required. `p` is only checked to be text here; its fields are split later by
// DanmakuComment::parse.
DanDanComment readComment(const Json& object)
{
    DanDanComment comment;
    comment.cid = toInteger(required(object, "cid"));
    comment.p = toText(required(object, "p"));
    comment.m = toText(required(object, "m"));
    return comment;
}

// The one place where Malformed is caught. Calling a reader outside it would let the exception
// escape.
template <typename Record, typename Read>
std::optional<Record> readObject(const Json& json, Read read)
{
    if (!json.is_object())
        return std::nullopt;
    try {
        return read(json);
    } catch (const Malformed&) {
        return std::nullopt;
    }
}

Json parseBody(QByteArrayView body)
{
    // With exceptions turned off, a syntax error or empty body yields a discarded value, which is
    // not an object and so is turned down by the is_object() checks.
    return Json::parse(body.begin(), body.end(), nullptr, false);
}

DanDanSearchResult readSearchResult(const Json& object)
{
    DanDanSearchResult result;
    // hasMore must be present, while a missing animes list is accepted and stays without a value.
    result.hasMore = toBool(required(object, "hasMore"));
    result.animes = optionalList<DanDanAnime>(object, "animes", readAnime);
    return result;
}

DanDanCommentsResult readCommentsResult(const Json& object)
{
    DanDanCommentsResult result;
    result.count = toInteger(required(object, "count"));
    result.comments = optionalList<DanDanComment>(object, "comments", readComment);
    return result;
}

// The service says it refused in its answers' common fields: "success" false, and the reason
// in "errorMessage"; some refusals carry the reason in a header over an empty body. An access
// status refuses whatever the body says.
std::optional<QString> refusalIn(int status, const Json& json, const QString& errorHeader)
{
    // With no object to look into, only the status can tell a refusal: a 403 with an empty body
    // and the header " Limit reached " gives "Limit reached", and a 500 gives no refusal.
    if (!json.is_object())
        return status == 401 || status == 403 ? std::optional<QString>(errorHeader.trimmed()) : std::nullopt;
    const auto success = json.find("success");
    // A missing "success", or one that is not a boolean, does not count as a refusal.
    const bool refusedBody = success != json.end() && success->is_boolean() && !success->get<bool>();
    if (!refusedBody && status != 401 && status != 403)
        return std::nullopt;
    const auto message = json.find("errorMessage");
    // The type is checked first because toText() throws on anything but text, and nothing here
    // would catch it.
    const QString bodyMessage =
        message != json.end() && message->is_string() ? toText(*message).trimmed() : QString();
    // The body's reason wins; the header serves when the body's is missing or blank. The result
    // may be empty and still mark a refusal, so callers must test whether the optional holds a
    // value, not its text.
    return bodyMessage.isEmpty() ? errorHeader.trimmed() : bodyMessage;
}

template <typename Record, typename Read>
DanDanReply<Record> readReply(int status, QByteArrayView body, const QString& errorHeader, Read read)
{
    const Json json = parseBody(body);
    DanDanReply<Record> reply;
    reply.status = status;
    // Refusals are looked for before the record is read, so a body with "success" false is
    // reported as refused even if it would decode.
    reply.refusal = refusalIn(status, json, errorHeader);
    if (reply.refusal)
        return reply;
    reply.record = readObject<Record>(json, read);
    // The status matters only once decoding has failed: an HTML page sent with 200 is unreadable,
    // and the same page with 502 is serviceFailed. A record that decodes under 500 is still
    // returned with no failure.
    if (!reply.record)
        reply.failure =
            status >= 200 && status < 300 ? DanDanFailure::unreadable : DanDanFailure::serviceFailed;
    return reply;
}

} // namespace

std::optional<DanDanSearchResult> DanDanSearchResult::decode(QByteArrayView body)
{
    // Uses the same reader as readSearchReply(), so both accept the same bodies; this one drops
    // the reason for a failure.
    return readObject<DanDanSearchResult>(parseBody(body), readSearchResult);
}

std::optional<DanDanCommentsResult> DanDanCommentsResult::decode(QByteArrayView body)
{
    return readObject<DanDanCommentsResult>(parseBody(body), readCommentsResult);
}

DanDanReply<DanDanSearchResult> readSearchReply(int status, QByteArrayView body, const QString& errorHeader)
{
    return readReply<DanDanSearchResult>(status, body, errorHeader, readSearchResult);
}

DanDanReply<DanDanCommentsResult> readCommentsReply(int status, QByteArrayView body,
                                                    const QString& errorHeader)
{
    return readReply<DanDanCommentsResult>(status, body, errorHeader, readCommentsResult);
}

} // namespace orvane
