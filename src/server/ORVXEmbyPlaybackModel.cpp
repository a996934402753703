#include "server/ORVXEmbyPlaybackModel.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

namespace {

bool isAbsoluteHttp(const QString& text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool isServerRelative(const QString& text)
{
    return text.startsWith(QLatin1Char('/')) && !text.startsWith(QLatin1String("//"));
}

class AddressJoiner
{
public:
    AddressJoiner(QString server, const QString& type)
        : m_prefix(std::move(server))
    {
        if (m_prefix.endsWith(QLatin1Char('/')))
            m_prefix.chop(1);
        if (type == QLatin1String("emby"))
            m_prefix += QLatin1String("/emby");
    }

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

} // namespace

void ORVXEmbyPlaybackModel::buildSource(const QString& server)
{
    buildSource(server, QStringLiteral("emby"));
}

void ORVXEmbyPlaybackModel::buildSource(const QString& server, const QString& type)
{
    if (!mediaSources)
        return;
    const AddressJoiner joiner(server, type);
    for (ORVXEmbyMediaSource& source : *mediaSources) {
        if (source.directStreamUrl)
            source.directStreamUrl = joiner.resolve(source.directStreamUrl);
        else if (source.path && source.path->startsWith(QLatin1String("http")))
            source.directStreamUrl = source.path;

        if (source.mediaStreams) {
            for (ORVXEmbyMediaStream& stream : *source.mediaStreams) {
                if (stream.isExternal && stream.deliveryMethod == QLatin1String("External"))
                    stream.deliveryUrl = joiner.resolve(stream.deliveryUrl);
            }
        }

        if (!source.directStreamUrl && source.ID && !source.ID->isEmpty())
            source.directStreamUrl =
                joiner.join(QLatin1String("/Videos/") + *source.ID + QLatin1String("/stream.mp4"));
    }
}

void to_json(nlohmann::ordered_json& json, const ORVXEmbyMediaStream& stream)
{
    json = Json::object();
    writeIfSet(json, "Codec", stream.codec);
    writeIfSet(json, "Language", stream.language);
    writeIfSet(json, "DisplayTitle", stream.displayTitle);
    writeIfSet(json, "DisplayLanguage", stream.displayLanguage);
    json["IsInterlaced"] = stream.isInterlaced;
    json["IsDefault"] = stream.isDefault;
    json["IsForced"] = stream.isForced;
    json["IsHearingImpaired"] = stream.isHearingImpaired;
    writeIfSet(json, "Type", stream.type);
    writeIfSet(json, "DeliveryMethod", stream.deliveryMethod);
    writeIfSet(json, "DeliveryUrl", stream.deliveryUrl);
    json["Index"] = stream.index;
    json["IsExternal"] = stream.isExternal;
    writeIfSet(json, "Path", stream.path);
}

void from_json(const nlohmann::ordered_json& json, ORVXEmbyMediaStream& stream)
{
    expectObject(json, "media stream");
    ORVXEmbyMediaStream read;
    read.codec = optionalMember(json, "Codec", readText);
    read.language = optionalMember(json, "Language", readText);
    read.displayTitle = optionalMember(json, "DisplayTitle", readText);
    read.displayLanguage = optionalMember(json, "DisplayLanguage", readText);
    read.isInterlaced = requiredMember(json, "IsInterlaced", readBool);
    read.isDefault = requiredMember(json, "IsDefault", readBool);
    read.isForced = requiredMember(json, "IsForced", readBool);
    read.isHearingImpaired = requiredMember(json, "IsHearingImpaired", readBool);
    read.type = optionalMember(json, "Type", readText);
    read.deliveryMethod = optionalMember(json, "DeliveryMethod", readText);
    read.deliveryUrl = optionalMember(json, "DeliveryUrl", readText);
    read.index = requiredMember(json, "Index", readInt64);
    read.isExternal = requiredMember(json, "IsExternal", readBool);
    read.path = optionalMember(json, "Path", readText);
    stream = read;
}

void to_json(nlohmann::ordered_json& json, const ORVXEmbyMediaSource& source)
{
    json = Json::object();
    writeIfSet(json, "Id", source.ID);
    writeIfSet(json, "Container", source.container);
    writeIfSet(json, "DirectStreamUrl", source.directStreamUrl);
    writeIfSet(json, "Path", source.path);
    writeIfSet(json, "TranscodingUrl", source.transcodingUrl);
    writeIfSet(json, "Name", source.name);
    writeIfSet(json, "MediaStreams", source.mediaStreams,
               [](const QList<ORVXEmbyMediaStream>& list) { return recordList(list); });
}

void from_json(const nlohmann::ordered_json& json, ORVXEmbyMediaSource& source)
{
    expectObject(json, "media source");
    ORVXEmbyMediaSource read;
    read.ID = optionalMember(json, "Id", readText);
    read.container = optionalMember(json, "Container", readText);
    read.directStreamUrl = optionalMember(json, "DirectStreamUrl", readText);
    read.path = optionalMember(json, "Path", readText);
    read.transcodingUrl = optionalMember(json, "TranscodingUrl", readText);
    read.name = optionalMember(json, "Name", readText);
    read.mediaStreams = optionalMember(json, "MediaStreams", readRecordList<ORVXEmbyMediaStream>);
    source = read;
}

void to_json(nlohmann::ordered_json& json, const ORVXEmbyPlaybackModel& model)
{
    json = Json::object();
    writeIfSet(json, "PlaySessionId", model.sessionId);
    writeIfSet(json, "MediaSources", model.mediaSources,
               [](const QList<ORVXEmbyMediaSource>& list) { return recordList(list); });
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
