#pragma once

#include "model/ORVXMediaModel.h"
#include "settings/SettingsTypes.h"

#include <QList>
#include <QString>

#include <functional>

namespace orvane {

// The application's own links, "orvane…:" (see docs/shell.md for their forms): a media URL to
// play, an item among the home recommendations to open, or any other link played as the
// http(s) URL it stands for. Whatever is played goes through `play` (the URL launcher) and
// is a network stream URL; anything else is refused with a log line. GUI thread only.
class DeepLinkResolver
{
public:
    struct Services
    {
        // The URL launcher.
        std::function<void(const QString& url)> play;
        // The home recommendations held right now.
        std::function<QList<ORVXMediaModel>()> recommendations;
        std::function<VideoPlayerType()> defaultPlayer;
    };

    // Over the shared launcher, page-data store and settings.
    static Services sharedServices();

    explicit DeepLinkResolver(Services services);

    // False when `link` is no link of this application or a play link's payload cannot be
    // decoded; true otherwise, also when the link leads to nothing. Links that need a fetch
    // first are played when the fetch ends.
    bool resolve(const QString& link) const;

    // Whether `resolve` would play something for `link`: a play link whose payload is a
    // network stream, or any other link of this application that is no route or drive link
    // and whose http form is one. Known without a fetch; what a fetch then finds may differ.
    static bool plays(const QString& link);

private:
    bool resolvePlay(const QString& link) const;
    void resolveRoute(const QString& link) const;
    void resolveWebLink(const QString& playURL) const;

    Services services_;
};

} // namespace orvane
