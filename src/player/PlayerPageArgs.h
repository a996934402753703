#pragma once

#include "player/PlayLaunchOptions.h"

#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

struct ORVXMediaPlaybackTrackingData;

// The route value that opens the player page. Each value built gets a fresh id, so two
// requests for the same URL are two entries on the navigation path, while a copy equals
// the value it was copied from. The tracking data compares by identity.
class PlayerPageArgs
{
public:
    using Source = std::shared_ptr<const ORVXMediaPlaybackTrackingData>;

    // `source`: what a media-server item needs to report playback; nothing for plain URLs.
    // `startPosition`: seconds, when the launcher knew where to resume.
    // `options`: what the launcher was asked besides the URL (the media's request headers).
    explicit PlayerPageArgs(QString videoURL, Source source = {}, std::optional<double> startPosition = {},
                            PlayLaunchOptions options = {});

    const QUuid& id() const { return id_; }
    const QString& videoURL() const { return videoURL_; }
    const Source& source() const { return source_; }
    std::optional<double> startPosition() const { return startPosition_; }
    const PlayLaunchOptions& options() const { return options_; }

    bool operator==(const PlayerPageArgs&) const = default;

private:
    QUuid id_;
    QString videoURL_;
    Source source_;
    std::optional<double> startPosition_;
    PlayLaunchOptions options_;
};

size_t qHash(const PlayerPageArgs& args, size_t seed = 0) noexcept;

} // namespace orvane

template <>
struct std::hash<orvane::PlayerPageArgs>
{
    std::size_t operator()(const orvane::PlayerPageArgs& args) const noexcept { return orvane::qHash(args); }
};
