// Playlist bodies as a server sends them, with the charset its answer declares.
//
// Input: one byte choosing the declared charset (none, UTF-8, GBK, ISO-8859-1 or a name no
// decoder knows), then the body.
// Properties: no crash and no other failure than a parser error; every channel has a
// trimmed address of one line, a name of one line and its group as both category and group
// title; a UTF-8 body reads the same as its decoded text.

#include "FuzzTarget.h"

#include "iptv/M3UParser.h"

#include <optional>

namespace orvane {
namespace {

const QByteArray playlistCharsets[] = {"", "utf-8", "GBK", "ISO-8859-1", "x-no-such-charset"};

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
        }
    }
    if (charset.isEmpty() && QByteArrayView(body).isValidUtf8() && !body.startsWith("\xEF\xBB\xBF")) {
        const auto fromText =
            parsedPlaylist([&] { return M3UParser::parseContent(QString::fromUtf8(body)); });
        fuzz::check(fromText == channels, "a UTF-8 body reads as its text");
    }
    return 0;
}
