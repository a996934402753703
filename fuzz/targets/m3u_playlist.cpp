// Playlist bodies as a server sends them, with the charset its answer declares.
//
// Input: one byte choosing the declared charset (none, UTF-8, GBK, ISO-8859-1, a name no
// decoder knows, or one whose decoding can make a line break character of its bytes:
// GB18030 and UTF-16LE a line or paragraph separator, ISO-8859-5 a U+0085), then the body.
// Properties: no crash and no other failure than a parser error; every channel has a
// trimmed address of one line, a name of one line and its group as both category and group
// title; no field is longer than the bound and no shown text (name, group, guide name) holds
// a control character but tab; a UTF-8 body reads the same as its decoded text.

#include "FuzzTarget.h"

#include "iptv/M3UParser.h"

#include <algorithm>
#include <optional>

namespace orvane {
namespace {

// New charsets go at the end, so that the seeds and saved inputs made before keep theirs.
const QByteArray playlistCharsets[] = {"",        "utf-8",    "GBK",       "ISO-8859-1", "x-no-such-charset",
                                       "GB18030", "UTF-16LE", "ISO-8859-5"};

std::optional<QList<M3UChannel>> parsedPlaylist(const std::function<QList<M3UChannel>()>& parse)
{
    try {
        return parse();
    } catch (const M3UParserError& error) {
        fuzz::check(error.kind() == M3UParserError::Case::invalidFormat ||
                        error.kind() == M3UParserError::Case::emptyContent,
                    "only the text's own failures", error.debugDescription());
        return std::nullopt;
    }
}

bool isOneTrimmedLine(const QString& text)
{
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if ((unit >= 0x0A && unit <= 0x0D) || unit == 0x85 || unit == 0x2028 || unit == 0x2029)
            return false;
    }
    return text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace());
}

bool withinBound(const std::optional<QString>& text)
{
    return !text || text->toUtf8().size() <= M3UParser::maxFieldSize;
}

bool holdsNoControl(const std::optional<QString>& text)
{
    if (!text)
        return true;
    return std::none_of(text->cbegin(), text->cend(), [](QChar c) {
        const char16_t unit = c.unicode();
        return (unit < 0x20 && unit != u'\t') || (unit >= 0x7F && unit < 0xA0);
    });
}

} // namespace
} // namespace orvane

ORVANE_FUZZ_TARGET(m3u_playlist)
{
    using namespace orvane;
    fuzz::FuzzInput input(data, size);
    const QByteArray& charset = playlistCharsets[input.takeByte() % std::size(playlistCharsets)];
    const QByteArray body = input.rest();

    const auto channels = parsedPlaylist([&] { return M3UParser::parseBody(body, charset); });
    if (channels) {
        for (const M3UChannel& channel : *channels) {
            fuzz::check(!channel.streamUrl.isEmpty() && isOneTrimmedLine(channel.streamUrl),
                        "an address is one trimmed line", channel.streamUrl);
            fuzz::check(isOneTrimmedLine(channel.name), "a name is one trimmed line", channel.name);
            fuzz::check(channel.category == channel.groupTitle, "the group is both category and group title");
            for (const auto& field : {std::optional(channel.name), std::optional(channel.streamUrl),
                                      channel.logoUrl, channel.category, channel.tvgId, channel.tvgName})
                fuzz::check(withinBound(field), "no field is longer than the bound");
            for (const auto& shown : {std::optional(channel.name), channel.category, channel.tvgName})
                fuzz::check(holdsNoControl(shown), "a shown text holds no control character",
                            shown.value_or(""));
        }
    }
    if (charset.isEmpty() && QByteArrayView(body).isValidUtf8() && !body.startsWith("\xEF\xBB\xBF")) {
        const auto fromText =
            parsedPlaylist([&] { return M3UParser::parseContent(QString::fromUtf8(body)); });
        fuzz::check(fromText == channels, "a UTF-8 body reads as its text");
    }
    return 0;
}
