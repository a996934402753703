#pragma once

#include "shell/MediaItem.h"

#include <QObject>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace orvane {

struct ORVXEmbyPlaybackModel;
struct ORVXMediaModel;

// Plays a continue-watching item: asks the current server for its playback information,
// picks the stream with the launchers' shared source choice and hands the URL to the URL
// launcher with a tracking record, so that the player reports progress to the server.
// Every failure ends the attempt silently. GUI thread only.
class ContinueWatchingPlayback : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The URL launcher: URL, player choice, title and tracking record.
    using Launcher = std::function<void(const QString& url, const QVariant& player, const QString& title,
                                        const QVariant& ref)>;

    // Over the shared URL launcher and the video settings' default player.
    static ContinueWatchingPlayback& shared();
    static ContinueWatchingPlayback* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    ContinueWatchingPlayback(Launcher launcher, std::function<QVariant()> defaultPlayer,
                             QObject* parent = nullptr);

    // A card was selected: logs it and plays it.
    Q_INVOKABLE void tap(const orvane::MediaItem& item);
    // Returns at once. A second request for an item whose answer is still awaited is
    // ignored: each answer would open a player page of its own.
    void playMedia(const ORVXMediaModel& media);

    bool isPending(const QString& mediaId) const { return pending_.contains(mediaId); }

private:
    void finish(const ORVXMediaModel& media, const std::optional<ORVXEmbyPlaybackModel>& answer);

    Launcher launcher_;
    std::function<QVariant()> defaultPlayer_;
    QSet<QString> pending_;
};

} // namespace orvane
