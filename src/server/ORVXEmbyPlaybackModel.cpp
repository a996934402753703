/*
 * Gives the sources of a server's playback information an address to play, where one can be found,
 * and reads and writes the records as JSON. The shorter buildSource overloads fill in defaults and
 * end in the three-argument one, which edits the sources in place. Addresses the server sent pass
 * through AddressJoiner; staticAddress composes one when none was usable and direct playing is not
 * refused. The result overwrites directStreamUrl, so the record has to be read before buildSource
 * runs, and to_json then writes the chosen address under the server's own key.
 */
#include "server/ORVXEmbyPlaybackModel.h"

#include "model/ModelJson.h"
#include "model/ServerImageAddress.h"

namespace orvane {

using namespace modeljson;

namespace {

bool isAbsoluteHttp(const QString& text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Empty text passes neither this test nor isAbsoluteHttp, so resolve treats an empty address like
// an unusable one.
bool isServerRelative(const QString& text)
{
    return text.startsWith(QLatin1Char('/')) && !text.startsWith(QLatin1String("//"));
}

// Holds the part that joined addresses start with, worked out once per buildSource call and shared
// by the sources and their subtitle streams. The type is compared exactly: "emby" selects
// kEmbyPrefix, while any other text, "Emby" included, passes an empty prefix to serverimage::root.
class AddressJoiner
{
public:
    AddressJoiner(const QString& server, const QString& type)
        : m_prefix(
              serverimage::root(server, type == QLatin1String("emby") ? serverimage::kEmbyPrefix : QString()))
    {}

    QString join(const QString& relative) const { return m_prefix + relative; }

    // Absolute addresses stay; server-relative ones are joined; anything else is unusable.
    std::optional<QString> resolve(const std::optional<QString>& address) const
    {
        if (!address)
            return std::nullopt;
        if (isAbsoluteHttp(*address))
            return address;
        if (isServerRelative(*address))
            return join(*address);
        return std::nullopt;
    }

private:
    QString m_prefix;
};

// The original file through the server's stream route: "Static=true" keeps the server from
// starting a conversion and lets the player seek anywhere.
std::optional<QString> staticAddress(const AddressJoiner& joiner, const ORVXEmbyMediaSource& source,
                                     const std::optional<QString>& sessionId,
                                     const ORVXStreamRequest& request)
{
    using serverimage::component;
    // The source id has two jobs: it is sent as MediaSourceId and stands in for a missing item id
    // in the path. With both empty there is no route to name, and the source ends without an
    // address.
    const QString sourceId = source.ID.value_or(QString());
    const QString itemId = request.itemId.isEmpty() ? sourceId : request.itemId;
    if (itemId.isEmpty())
        return std::nullopt;
    // Servers may name several containers for one file ("mov,mp4,m4a"); the first is the file's.
    const QString container = source.container.value_or(QString()).section(QLatin1Char(','), 0, 0).trimmed();
    // With item "42", container "mov,mp4", source "a1", device "d1" and neither session nor key,
    // the text becomes /Videos/42/stream.mov?Static=true&MediaSourceId=a1&DeviceId=d1 before
    // joining. Without a container the dot is left out as well.
    QString address = QLatin1String("/Videos/") + component(itemId) + QLatin1String("/stream");
    if (!container.isEmpty())
        address += QLatin1Char('.') + component(container);
    address += QLatin1String("?Static=true");
    // Static=true has already opened the query, so each further item can start with "&". Empty
    // values are skipped whole, which also drops a token that is present but empty.
    const auto add = [&address](const char* key, const QString& value) {
        if (!value.isEmpty())
            address += QLatin1Char('&') + QLatin1String(key) + QLatin1Char('=') + component(value);
    };
    add("MediaSourceId", sourceId);
    add("DeviceId", request.deviceId);
    add("PlaySessionId", sessionId.value_or(QString()));
    if (request.token)
        add("api_key", *request.token);
    return joiner.join(address);
}

} // namespace

void ORVXEmbyPlaybackModel::buildSource(const QString& server)
{
    buildSource(server, QStringLiteral("emby"));
}

// Uses a request without item id, device id or token. A composed address then names the source id
// in both places: source "a1" in "mkv" gives /Videos/a1/stream.mkv?Static=true&MediaSourceId=a1,
// plus the play session when there is one.
void ORVXEmbyPlaybackModel::buildSource(const QString& server, const QString& type)
{
    buildSource(server, type, ORVXStreamRequest());
}

void ORVXEmbyPlaybackModel::buildSource(const QString& server, const QString& type,
                                        const ORVXStreamRequest& request)
{
    if (!mediaSources)
        return;
    const AddressJoiner joiner(server, type);
    for (ORVXEmbyMediaSource& source : *mediaSources) {
        // The flags are read with two different defaults. Silence counts as permission to try the
        // original file, but only an explicit true for direct play earns the DirectPlay name: with
        // both flags missing, the static address is built and reported as DirectStream.
        const bool mayDirectPlay = source.supportsDirectPlay.value_or(true);
        const bool mayDirectStream = source.supportsDirectStream.value_or(true);
        const QString directMethod =
            source.supportsDirectPlay.value_or(false) ? playmethod::directPlay : playmethod::directStream;
        // Stores the address even when it is nothing. That is how an unusable DirectStreamUrl is
        // cleared, so that the check further down goes on to the static or transcoding address
        // instead of stopping at it.
        const auto choose = [&source](std::optional<QString> address, const QString& method) {
            source.directStreamUrl = std::move(address);
            // A second call keeps the method of the first.
            if (source.directStreamUrl && !source.playMethod)
                source.playMethod = method;
        };

        if (source.directStreamUrl)
            choose(joiner.resolve(source.directStreamUrl), directMethod);
        else if (source.path && isAbsoluteHttp(*source.path))
            choose(source.path, playmethod::directPlay);

        // Stands before the early continue below, so external subtitles are joined also for
        // sources whose address is already settled. A stream without a delivery method compares
        // unequal to "External" and keeps its address untouched.
        if (source.mediaStreams) {
            for (ORVXEmbyMediaStream& stream : *source.mediaStreams) {
                if (stream.isExternal && stream.deliveryMethod == QLatin1String("External"))
                    stream.deliveryUrl = joiner.resolve(stream.deliveryUrl);
            }
        }

        if (source.directStreamUrl)
            continue;
        // Transcoding is left for sources where both flags are explicitly false. One true or
        // missing flag is enough for the original file.
        if (mayDirectPlay || mayDirectStream)
            choose(staticAddress(joiner, source, sessionId, request), directMethod);
        else if (source.transcodingUrl && !source.transcodingUrl->isEmpty())
            choose(joiner.resolve(source.transcodingUrl), playmethod::transcode);
    }
}

void to_json(nlohmann::ordered_json& json, const ORVXEmbyMediaStream& stream)
{
    writeObject(json, [&stream](Json& object) {
        writeIfSet(object, "Codec", stream.codec);
        writeIfSet(object, "Language", stream.language);
        writeIfSet(object, "DisplayTitle", stream.displayTitle);
        writeIfSet(object, "DisplayLanguage", stream.displayLanguage);
        object["IsInterlaced"] = stream.isInterlaced;
        object["IsDefault"] = stream.isDefault;
        object["IsForced"] = stream.isForced;
        object["IsHearingImpaired"] = stream.isHearingImpaired;
        writeIfSet(object, "Type", stream.type);
        writeIfSet(object, "DeliveryMethod", stream.deliveryMethod);
        writeIfSet(object, "DeliveryUrl", stream.deliveryUrl);
        object["Index"] = stream.index;
        object["IsExternal"] = stream.isExternal;
        writeIfSet(object, "Path", stream.path);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXEmbyMediaStream& stream)
{
    expectObject(json, "media stream");
    // Reading goes into a fresh record that replaces the caller's only at the end, so a reader
    // that throws halfway leaves the caller's record as it was.
    ORVXEmbyMediaStream read;
    read.codec = optionalMember(json, "Codec", readText);
    read.language = optionalMember(json, "Language", readText);
    read.displayTitle = optionalMember(json, "DisplayTitle", readText);
    read.displayLanguage = optionalMember(json, "DisplayLanguage", readText);
    read.isInterlaced = optionalMember(json, "IsInterlaced", readBool).value_or(false);
    read.isDefault = optionalMember(json, "IsDefault", readBool).value_or(false);
    read.isForced = optionalMember(json, "IsForced", readBool).value_or(false);
    read.isHearingImpaired = optionalMember(json, "IsHearingImpaired", readBool).value_or(false);
    read.type = optionalMember(json, "Type", readText);
    read.deliveryMethod = optionalMember(json, "DeliveryMethod", readText);
    read.deliveryUrl = optionalMember(json, "DeliveryUrl", readText);
    read.index = optionalMember(json, "Index", readInt64).value_or(0);
    read.isExternal = optionalMember(json, "IsExternal", readBool).value_or(false);
    read.path = optionalMember(json, "Path", readText);
    stream = read;
}

void to_json(nlohmann::ordered_json& json, const ORVXEmbyMediaSource& source)
{
    const auto flag = [](bool value) { return Json(value); };
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "Id", source.ID);
        writeIfSet(object, "Container", source.container);
        writeIfSet(object, "DirectStreamUrl", source.directStreamUrl);
        writeIfSet(object, "Path", source.path);
        writeIfSet(object, "TranscodingUrl", source.transcodingUrl);
        writeIfSet(object, "Name", source.name);
        writeIfSet(object, "MediaStreams", source.mediaStreams,
                   [](const QList<ORVXEmbyMediaStream>& list) { return recordList(list); });
        writeIfSet(object, "SupportsDirectPlay", source.supportsDirectPlay, flag);
        writeIfSet(object, "SupportsDirectStream", source.supportsDirectStream, flag);
        writeIfSet(object, "RunTimeTicks", source.runTimeTicks, [](qint64 value) { return Json(value); });
        writeIfSet(object, "playMethod", source.playMethod);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXEmbyMediaSource& source)
{
    expectObject(json, "media source");
    // The new record starts with empty texts for the id, addresses and names, but each of them is
    // assigned here, so a member the answer lacks ends as nothing rather than as empty text.
    ORVXEmbyMediaSource read;
    read.ID = optionalMember(json, "Id", readText);
    read.container = optionalMember(json, "Container", readText);
    read.directStreamUrl = optionalMember(json, "DirectStreamUrl", readText);
    read.path = optionalMember(json, "Path", readText);
    read.transcodingUrl = optionalMember(json, "TranscodingUrl", readText);
    read.name = optionalMember(json, "Name", readText);
    read.mediaStreams = optionalMember(json, "MediaStreams", readRecordList<ORVXEmbyMediaStream>);
    read.supportsDirectPlay = optionalMember(json, "SupportsDirectPlay", readBool);
    read.supportsDirectStream = optionalMember(json, "SupportsDirectStream", readBool);
    read.runTimeTicks = optionalMember(json, "RunTimeTicks", readInt64);
    read.playMethod = optionalMember(json, "playMethod", readText);
    source = read;
}

void to_json(nlohmann::ordered_json& json, const ORVXEmbyPlaybackModel& model)
{
    writeObject(json, [&model](Json& object) {
        writeIfSet(object, "PlaySessionId", model.sessionId);
        writeIfSet(object, "MediaSources", model.mediaSources,
                   [](const QList<ORVXEmbyMediaSource>& list) { return recordList(list); });
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXEmbyPlaybackModel& model)
{
    expectObject(json, "playback information");
    ORVXEmbyPlaybackModel read;
    read.sessionId = optionalMember(json, "PlaySessionId", readText);
    read.mediaSources = optionalMember(json, "MediaSources", readRecordList<ORVXEmbyMediaSource>);
    model = read;
}

} // namespace orvane
