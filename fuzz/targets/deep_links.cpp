// Deep links: the "orvane…" links the desktop hands the app and later starts forward to it,
// resolved against a launcher that only records what it is asked to play.
//
// Input: the link, as UTF-8.
// Properties: no crash; only network stream addresses without control characters are
// launched, at most one per link; a link whose scheme is not the app's is refused and
// launches nothing.
// Links that are fetched before they play (".strm" links, and every web link when the
// default player is libvlc) are left out, and so is libvlc: the fuzzer talks to no server.

#include "FuzzTarget.h"

#include "engine/NetworkStreamURL.h"
#include "shell/DeepLinkResolver.h"

namespace orvane {
namespace {

bool holdsControlCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace
} // namespace orvane

ORVANE_FUZZ_TARGET(deep_links)
{
    using namespace orvane;
    const QString link = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (link.endsWith(QLatin1String(".strm")))
        return 0;

    QStringList launched;
    ORVXMediaModel shown;
    shown.id = QStringLiteral("m1");
    const DeepLinkResolver resolver({
        .play = [&launched](const QString& url) { launched.append(url); },
        .recommendations = [shown] { return QList<ORVXMediaModel>{shown}; },
        .defaultPlayer = [] { return VideoPlayerType::Mpv; },
    });
    bool resolved = false;
    fuzz::capturedLog([&] { resolved = resolver.resolve(link); });

    fuzz::check(launched.size() <= 1, "a link launches at most one address", launched.join(u'\n'));
    for (const QString& url : std::as_const(launched)) {
        fuzz::check(NetworkStreamURL::parse(url).has_value(), "only network streams are launched", url);
        fuzz::check(!holdsControlCharacter(url), "a launched address holds no control character", url);
    }
    if (!link.startsWith(QLatin1String("orvane"))) {
        fuzz::check(!resolved, "a link of another scheme is refused", link);
        fuzz::check(launched.isEmpty(), "a link of another scheme launches nothing", link);
    }
    return 0;
}
