#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// One video, audio or subtitle stream of a playable source.
struct ORVXEmbyMediaStream
{
    std::optional<QString> codec;
    std::optional<QString> language;
    std::optional<QString> displayTitle;
    std::optional<QString> displayLanguage;
    bool isInterlaced = false;
    bool isDefault = false;
    bool isForced = false;
    bool isHearingImpaired = false;
    std::optional<QString> type;
    std::optional<QString> deliveryMethod;
    std::optional<QString> deliveryUrl;
    qint64 index = 0;
    bool isExternal = false;
    std::optional<QString> path;
};

// One playable version of an item.
struct ORVXEmbyMediaSource
{
    std::optional<QString> ID = QString();
    std::optional<QString> container = QString();
    std::optional<QString> directStreamUrl = QString();
    std::optional<QString> path = QString();
    std::optional<QString> transcodingUrl = QString();
    std::optional<QString> name = QString();
    std::optional<QList<ORVXEmbyMediaStream>> mediaStreams;
};

// The server's playback information for one item: the play session and what can be played.
struct ORVXEmbyPlaybackModel
{
    std::optional<QString> sessionId;
    std::optional<QList<ORVXEmbyMediaSource>> mediaSources;

    void buildSource(const QString& server);
    // Turns the server-relative stream and subtitle addresses into absolute ones on `server`;
    // an Emby server ("emby") serves them under "/emby". Addresses that are already absolute
    // http(s) ones are kept, so a second call changes nothing. Only texts beginning with a
    // single "/" are joined: "//host" or "@host" after the server address would send the
    // player, and the token in its address, to another host, so such texts are dropped.
    void buildSource(const QString& server, const QString& type);
};

// Reading requires the five Booleans and "Index" of every stream; anything else missing or
// null reads as nothing. Writing leaves out what holds nothing.
void to_json(nlohmann::ordered_json& json, const ORVXEmbyMediaStream& stream);
void from_json(const nlohmann::ordered_json& json, ORVXEmbyMediaStream& stream);
void to_json(nlohmann::ordered_json& json, const ORVXEmbyMediaSource& source);
void from_json(const nlohmann::ordered_json& json, ORVXEmbyMediaSource& source);
void to_json(nlohmann::ordered_json& json, const ORVXEmbyPlaybackModel& model);
void from_json(const nlohmann::ordered_json& json, ORVXEmbyPlaybackModel& model);

} // namespace orvane
