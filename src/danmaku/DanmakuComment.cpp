/*
 * Turns a downloaded comment into one ready to show by splitting its comma-separated field and
 * reading the numbers strictly. A wrong field count rejects the comment, while an unreadable
 * number only falls back to a default.
 */
#include "danmaku/DanmakuComment.h"

#include <QStringList>

#include <charconv>
#include <string>

namespace orvane {

namespace {

// from_chars refuses the leading "+" that a typed number may carry; one is allowed when a
// digit or point follows it (so "+-1" and "++1" still fail).
std::string withoutPlus(const QString& field)
{
    std::string text = field.toStdString();
    // "+12" becomes "12"; a lone "+" is left as it is and fails to parse.
    if (text.size() > 1 && text[0] == '+' && text[1] != '+' && text[1] != '-')
        text.erase(0, 1);
    return text;
}

template <typename Number>
std::optional<Number> readWhole(const QString& field)
{
    const std::string text = withoutPlus(field);
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole field must be used up: "12a" stops at the "a" and gives nothing, as does a number
    // too large for the type.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<ORVXCommentPosition> commentPositionFromValue(int value)
{
    // The cast below would accept any int, so the range is checked first.
    if (value < 0 || value > 2)
        return std::nullopt;
    return ORVXCommentPosition(value);
}

std::optional<DanmakuComment> DanmakuComment::parse(const DanDanComment& comment)
{
    // "12.5,1,16777215,abc" gives time 12.5, a scrolling comment, colour 0xFFFFFF and sender
    // "abc". With the mode left empty only three fields remain, and the comment is rejected.
    const QStringList fields = comment.p.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (fields.size() != 4)
        return std::nullopt;
    DanmakuComment parsed;
    parsed.time = readWhole<float>(fields[0]).value_or(0.0f);
    // The mode is compared as text, so "04" is not "4" and keeps the default scroll.
    if (fields[1] == QLatin1String("4"))
        parsed.type = ORVXCommentPosition::bottom;
    else if (fields[1] == QLatin1String("5"))
        parsed.type = ORVXCommentPosition::top;
    parsed.color = readWhole<qint32>(fields[2]).value_or(0);
    parsed.sender = fields[3];
    parsed.content = comment.m;
    return parsed;
}

} // namespace orvane
