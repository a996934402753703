// The fast reader of playback information (see model/AnswerJson.h), member by member as the
// from_json readers of ORVXEmbyPlaybackModel.cpp read it.

#include "model/AnswerJson.h"
#include "server/ORVXEmbyPlaybackModel.h"

namespace orvane {

using namespace answerjson;

namespace {

// Starts from a new stream record, so a key that is absent keeps the default false, 0 or nothing,
// just as value_or gives it in the tree reader. A key added to that from_json has to be added here
// as well, or the two readers return different records for one answer.
ORVXEmbyMediaStream readStream(Value value)
{
    ORVXEmbyMediaStream read;
    members(value, [&](Key key, Value& member) {
        if (key == "Codec")
            assign(read.codec, member);
        else if (key == "Language")
            assign(read.language, member);
        else if (key == "DisplayTitle")
            assign(read.displayTitle, member);
        else if (key == "DisplayLanguage")
            assign(read.displayLanguage, member);
        else if (key == "IsInterlaced")
            read.isInterlaced = flagOrFalse(member);
        else if (key == "IsDefault")
            read.isDefault = flagOrFalse(member);
        else if (key == "IsForced")
            read.isForced = flagOrFalse(member);
        else if (key == "IsHearingImpaired")
            read.isHearingImpaired = flagOrFalse(member);
        else if (key == "Type")
            assign(read.type, member);
        else if (key == "DeliveryMethod")
            assign(read.deliveryMethod, member);
        else if (key == "DeliveryUrl")
            assign(read.deliveryUrl, member);
        else if (key == "Index")
            read.index = isNull(member) ? 0 : int64(member);
        else if (key == "IsExternal")
            read.isExternal = flagOrFalse(member);
        else if (key == "Path")
            assign(read.path, member);
        else
            return false;
        // Tells members that the key belongs to this record; the false above is for keys the
        // record does not hold, whose value is left untouched here.
        return true;
    });
    return read;
}

ORVXEmbyMediaSource readSource(Value value)
{
    // Every member the answer leaves out is nothing, not the new record's empty text.
    ORVXEmbyMediaSource read{.ID = std::nullopt,
                             .container = std::nullopt,
                             .directStreamUrl = std::nullopt,
                             .path = std::nullopt,
                             .transcodingUrl = std::nullopt,
                             .name = std::nullopt};
    // The two support flags stay optional, unlike the flags of a stream. buildSource takes a
    // missing SupportsDirectPlay as permission and false as refusal, so folding null or absence
    // into false would push sources towards transcoding.
    members(value, [&](Key key, Value& member) {
        if (key == "Id")
            assign(read.ID, member);
        else if (key == "Container")
            assign(read.container, member);
        else if (key == "DirectStreamUrl")
            assign(read.directStreamUrl, member);
        else if (key == "Path")
            assign(read.path, member);
        else if (key == "TranscodingUrl")
            assign(read.transcodingUrl, member);
        else if (key == "Name")
            assign(read.name, member);
        else if (key == "MediaStreams")
            assign(read.mediaStreams, member,
                   [](Value streams) { return list<ORVXEmbyMediaStream>(streams, readStream); });
        else if (key == "SupportsDirectPlay")
            assign(read.supportsDirectPlay, member, boolean);
        else if (key == "SupportsDirectStream")
            assign(read.supportsDirectStream, member, boolean);
        else if (key == "RunTimeTicks")
            assign(read.runTimeTicks, member, int64);
        else if (key == "playMethod")
            assign(read.playMethod, member);
        else
            return false;
        return true;
    });
    return read;
}

// Top of the nested readers: list hands each source to readSource, which hands each stream to
// readStream. A missing MediaSources remains nothing, for which buildSource returns at once, while
// an empty list is kept as a list with no sources. Both fields start as nothing, so no initializer
// is needed as in readSource.
ORVXEmbyPlaybackModel readPlayback(Value value)
{
    ORVXEmbyPlaybackModel read;
    members(value, [&](Key key, Value& member) {
        if (key == "PlaySessionId")
            assign(read.sessionId, member);
        else if (key == "MediaSources")
            assign(read.mediaSources, member,
                   [](Value sources) { return list<ORVXEmbyMediaSource>(sources, readSource); });
        else
            return false;
        return true;
    });
    return read;
}

} // namespace

// The unnamed second parameter carries no data. It lets the caller pick the overload by record
// type, since functions cannot be overloaded by return type alone.
std::optional<ORVXEmbyPlaybackModel> readAnswer(const QByteArray& body,
                                                std::type_identity<ORVXEmbyPlaybackModel>)
{
    return readDocument<ORVXEmbyPlaybackModel>(body, readPlayback);
}

} // namespace orvane
