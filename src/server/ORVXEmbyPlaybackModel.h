#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <type_traits>

namespace orvane {

// One video, audio or subtitle stream of a playable source. Servers leave out members they
// have nothing to say about (older ones have no "IsHearingImpaired"), so every member is
// optional and a missing one takes the value its meaning gives: false, 0, nothing.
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

// How a source reaches the player, as the servers name it in their playback reports.
namespace playmethod {
inline const QString directPlay = QStringLiteral("DirectPlay");
inline const QString directStream = QStringLiteral("DirectStream");
inline const QString transcode = QStringLiteral("Transcode");
} // namespace playmethod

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
    // What the server allows for this source; nothing when an answer does not say.
    std::optional<bool> supportsDirectPlay;
    std::optional<bool> supportsDirectStream;
    // The length in ticks of 100 ns; nothing for a live stream or an unknown length.
    std::optional<qint64> runTimeTicks;
    // Set by buildSource with the address it chose: playmethod::directPlay, directStream or
    // transcode. The client's own field, under a lower-case key.
    std::optional<QString> playMethod;
};

// What a stream address names besides the source: the item, this device, the play session
// (taken from the record) and the access key.
struct ORVXStreamRequest
{
    // The item the playback information was asked for; the source id stands in without one.
    QString itemId;
    QString deviceId;
    // Sent as the "api_key" query item, a name the log redaction knows; nothing sends none.
    std::optional<QString> token;
};

// The server's playback information for one item: the play session and what can be played.
struct ORVXEmbyPlaybackModel
{
    std::optional<QString> sessionId;
    std::optional<QList<ORVXEmbyMediaSource>> mediaSources;

    void buildSource(const QString& server);
    void buildSource(const QString& server, const QString& type);
    // Gives every source an absolute address to play on `server` (under its "/emby" when `type`
    // is "emby", see serverimage::root) and records the play method chosen:
    // - a "DirectStreamUrl" the server sent is used as it is, server-relative ones joined;
    // - else a web address in "Path" (a remote stream) is played as it is;
    // - else, when the server allows direct play or direct stream (or says nothing), the
    //   original file: /Videos/{item}/stream.{container}?Static=true with the source, device,
    //   play session and the request's key, when it has one;
    // - else the server's own "TranscodingUrl", joined to the server address;
    // - else no address.
    // External subtitle addresses are joined too. Addresses that are already absolute http(s)
    // ones are kept, so a second call changes nothing. Only texts beginning with a single "/"
    // are joined: "//host" or "@host" after the server address would send the player, and
    // the key in its address, to another host, so such texts are dropped.
    void buildSource(const QString& server, const QString& type, const ORVXStreamRequest& request);
};

// Every member may be missing or null; a present member of the wrong type makes the record
// unreadable. Writing leaves out what holds nothing.
// The fast reader of an answer holding playback information (see model/AnswerJson.h): the
// record, or nothing when the tree reader has to decide.
std::optional<ORVXEmbyPlaybackModel> readAnswer(const QByteArray& body,
                                                std::type_identity<ORVXEmbyPlaybackModel>);

void to_json(nlohmann::ordered_json& json, const ORVXEmbyMediaStream& stream);
void from_json(const nlohmann::ordered_json& json, ORVXEmbyMediaStream& stream);
void to_json(nlohmann::ordered_json& json, const ORVXEmbyMediaSource& source);
void from_json(const nlohmann::ordered_json& json, ORVXEmbyMediaSource& source);
void to_json(nlohmann::ordered_json& json, const ORVXEmbyPlaybackModel& model);
void from_json(const nlohmann::ordered_json& json, ORVXEmbyPlaybackModel& model);

} // namespace orvane
