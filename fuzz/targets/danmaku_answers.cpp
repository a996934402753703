// The comment service's answers: the episode search and the comment download as the client
// decodes them, and the comment attribute string each comment carries.
//
// Input: one selector byte, then the body (0: a search answer, 1: a comment answer whose
// comments are then parsed, 2: the attribute string of one comment).
// Properties: no crash and no exception; a decoded answer written back as JSON decodes to
// the same records; a comment is kept exactly when its attribute string has four non-empty
// fields, keeps the fourth as its sender and its text as it came; a kept comment written
// back as an attribute string parses to the same comment.

#include "FuzzTarget.h"

#include "danmaku/DanDanCommentsResult.h"
#include "danmaku/DanDanReply.h"
#include "danmaku/DanDanSearchResult.h"
#include "danmaku/DanmakuComment.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

// Named: in the replay build every target shares one unit.
namespace orvane::danmakuanswers {
namespace {

using Json = nlohmann::json;

std::string utf8(const QString& text)
{
    return text.toStdString();
}

template <typename Value, typename Write>
Json optionalJson(const std::optional<Value>& value, Write write)
{
    return value ? Json(write(*value)) : Json(nullptr);
}

template <typename Record, typename Write>
Json jsonList(const QList<Record>& records, Write write)
{
    Json list = Json::array();
    for (const Record& record : records)
        list.push_back(write(record));
    return list;
}

Json episodeJson(const DanDanEpisode& episode)
{
    return {{"episodeId", episode.episodeId}, {"episodeTitle", optionalJson(episode.episodeTitle, utf8)}};
}

Json animeJson(const DanDanAnime& anime)
{
    return {{"animeId", anime.animeId},
            {"animeTitle", optionalJson(anime.animeTitle, utf8)},
            {"type", optionalJson(anime.type, utf8)},
            {"typeDescription", optionalJson(anime.typeDescription, utf8)},
            {"episodes", optionalJson(anime.episodes, [](const QList<DanDanEpisode>& episodes) {
                 return jsonList(episodes, episodeJson);
             })}};
}

QByteArray dump(const Json& json)
{
    return QByteArray::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::strict));
}

// A reply is the decoded answer unless the service refused; an access status always refuses.
template <typename Record>
void readAsReply(DanDanReply<Record> (*read)(int, QByteArrayView, const QString&), const QByteArray& body,
                 const std::optional<Record>& decoded)
{
    const DanDanReply<Record> answered = read(200, body, {});
    fuzz::check(answered.refusal ? !answered.record : answered.record == decoded,
                "a reply holds the decoded answer unless refused", QString::fromUtf8(body));
    const DanDanReply<Record> forbidden = read(403, body, {});
    fuzz::check(forbidden.refusal && !forbidden.record, "a 403 is a refusal", QString::fromUtf8(body));
}

void searchAnswer(const QByteArray& body)
{
    const std::optional<DanDanSearchResult> result = DanDanSearchResult::decode(body);
    readAsReply(readSearchReply, body, result);
    if (!result)
        return;
    Json json = {{"hasMore", result->hasMore}};
    json["animes"] = optionalJson(
        result->animes, [](const QList<DanDanAnime>& animes) { return jsonList(animes, animeJson); });
    const QByteArray written = dump(json);
    fuzz::check(DanDanSearchResult::decode(written) == result,
                "a search answer written back decodes the same", QString::fromUtf8(written));
}

bool sameComment(const DanmakuComment& a, const DanmakuComment& b)
{
    const bool sameTime = a.time == b.time || (std::isnan(a.time) && std::isnan(b.time));
    return sameTime && a.type == b.type && a.color == b.color && a.sender == b.sender &&
           a.content == b.content;
}

QString modeCode(ORVXCommentPosition position)
{
    switch (position) {
    case ORVXCommentPosition::top:
        return QStringLiteral("5");
    case ORVXCommentPosition::bottom:
        return QStringLiteral("4");
    case ORVXCommentPosition::scroll:
        break;
    }
    return QStringLiteral("1");
}

QString shortest(float time)
{
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, time);
    return QString::fromLatin1(text, written.ptr - text);
}

void attributeString(const DanDanComment& raw)
{
    const std::optional<DanmakuComment> comment = DanmakuComment::parse(raw);
    const QStringList fields = raw.p.split(QLatin1Char(','), Qt::SkipEmptyParts);
    fuzz::check(comment.has_value() == (fields.size() == 4), "kept exactly with four fields", raw.p);
    if (!comment)
        return;
    fuzz::check(comment->sender == fields[3] && comment->content == raw.m, "sender and text kept", raw.p);
    fuzz::check(commentPositionFromValue(int(comment->type)) == comment->type, "a position is 0, 1 or 2",
                raw.p);

    const QString written = shortest(comment->time) + QLatin1Char(',') + modeCode(comment->type) +
                            QLatin1Char(',') + QString::number(comment->color) + QLatin1Char(',') +
                            comment->sender;
    const std::optional<DanmakuComment> again = DanmakuComment::parse(DanDanComment{raw.cid, written, raw.m});
    fuzz::check(again && sameComment(*again, *comment), "a comment written back parses the same", written);
}

void commentAnswer(const QByteArray& body)
{
    const std::optional<DanDanCommentsResult> result = DanDanCommentsResult::decode(body);
    readAsReply(readCommentsReply, body, result);
    if (!result)
        return;
    Json json = {{"count", result->count}};
    json["comments"] = optionalJson(result->comments, [](const QList<DanDanComment>& comments) {
        return jsonList(comments, [](const DanDanComment& comment) {
            return Json{{"cid", comment.cid}, {"p", utf8(comment.p)}, {"m", utf8(comment.m)}};
        });
    });
    const QByteArray written = dump(json);
    fuzz::check(DanDanCommentsResult::decode(written) == result,
                "a comment answer written back decodes the same", QString::fromUtf8(written));
    for (const DanDanComment& comment : result->comments.value_or(QList<DanDanComment>{}))
        attributeString(comment);
}

} // namespace
} // namespace orvane::danmakuanswers

ORVANE_FUZZ_TARGET(danmaku_answers)
{
    using namespace orvane;
    using namespace orvane::danmakuanswers;
    fuzz::FuzzInput input(data, size);
    const std::uint8_t selector = input.takeByte() % 3;
    const QByteArray body = input.rest();
    if (selector == 0)
        searchAnswer(body);
    else if (selector == 1)
        commentAnswer(body);
    else
        attributeString(DanDanComment{1, QString::fromUtf8(body), QStringLiteral("text")});
    return 0;
}
