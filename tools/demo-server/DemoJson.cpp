/*
 * Turns the demo library's items, folders, people and user data into the JSON answers of a media
 * server, with the fields that differ between Emby and Jellyfin chosen by isJellyfin(). Most of
 * the work is in item(), which gathers the credits, picture tags and user data from the smaller
 * methods; list() calls it for each entry and page() wraps the result with the total. The library
 * views, the sign-in answer and the playback answer are put together separately. The methods are
 * const and build a new value on each call, so they can be called in any order.
 */
#include "DemoJson.h"

namespace orvane::demo {

namespace {

using Json = DemoJson::Json;

// The JSON library expects UTF-8 in its strings, which is what toStdString() gives.
std::string text(const QString& value)
{
    return value.toStdString();
}

Json textList(const QStringList& values)
{
    // Starting from an explicit array makes an empty list come out as [] and not as null, which is
    // what a default JSON value would be. The other lists here start the same way.
    Json list = Json::array();
    for (const QString& value : values)
        list.push_back(text(value));
    return list;
}

// Genres have ids on both servers; these are made from the name.
std::string genreId(const QString& name)
{
    // The seed is spelled out and the same for each call, so a genre has one id on all the items
    // that carry it. The remainder keeps it between 0 and 99999.
    return std::to_string(qHash(name, 7) % 100000);
}

} // namespace

// An item's clip field is an index into this list, so the clips have to be in the order by which
// the library numbered them.
DemoJson::DemoJson(const DemoLibrary& library, const QList<DemoClip>& clips)
    : library_(library)
    , clips_(clips)
{}

// The time is converted to UTC first because the "Z" is literal text in the format. The seven
// decimals are literal as well, so fractions of a second are dropped: 09:05 UTC on 1 December 2022
// becomes "2022-12-01T09:05:00.0000000Z".
std::string DemoJson::date(const QDateTime& time)
{
    return text(time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.0000000Z")));
}

// Gives an object keyed by picture type and then by tag, with the same hash for every picture. An
// empty tag, as for a person without a picture, gives {}.
Json DemoJson::blurHashes(const QString& type, const QString& tag) const
{
    Json hashes = Json::object();
    if (!tag.isEmpty())
        hashes[text(type)] = Json{{text(tag), "WBC7AHof009Ft7of~qof9Fayt7of"}};
    return hashes;
}

// Looks up each credit's person by index and keeps the order of the credits. An index outside the
// library's people breaks the precondition of at().
Json DemoJson::people(const DemoItem& item) const
{
    Json list = Json::array();
    for (const DemoCredit& credit : item.credits) {
        const DemoPerson& person = library_.people().at(credit.person);
        Json entry{{"Name", text(person.name)}, {"Id", text(person.id)}};
        // An empty role is left out for Emby but sent as an empty string for Jellyfin.
        if (!credit.role.isEmpty() || isJellyfin())
            entry["Role"] = text(credit.role);
        entry["Type"] = text(credit.type);
        if (!person.imageTag.isEmpty())
            entry["PrimaryImageTag"] = text(person.imageTag);
        if (isJellyfin())
            entry["ImageBlurHashes"] = blurHashes(QStringLiteral("Primary"), person.imageTag);
        list.push_back(std::move(entry));
    }
    return list;
}

// One tag stands for all pictures of an item. Seasons and episodes offer only a primary picture;
// item() points them to their series for the logo and backdrop.
Json DemoJson::imageTags(const DemoItem& item) const
{
    Json tags{{"Primary", text(item.imageTag)}};
    if (item.kind == ItemKind::movie || item.kind == ItemKind::series) {
        tags["Logo"] = text(item.imageTag);
        tags["Thumb"] = text(item.imageTag);
    }
    return tags;
}

// Builds the full description of one film, series, season or episode. Values the item lacks, such
// as a zero year, rating or run time or an empty overview, are mostly left out and not sent as
// zero or empty text.
Json DemoJson::item(const DemoItem& item) const
{
    const bool playable = item.isPlayable();
    Json json{
        {"Name", text(item.name)},
        {"ServerId", text(library_.serverId())},
        {"Id", text(item.id)},
        {"Etag", text(item.imageTag.left(16))},
        {"DateCreated", date(item.created)},
        {"CanDelete", false},
        {"CanDownload", playable},
        {"SortName", text(item.sortName)},
    };
    // Month and day are derived from the item number to spread the dates. Item 30 gets month 1 + 6
    // and day 1 + 2, so 3 July; the day stays within 1 to 28 and is valid in each month.
    if (item.year > 0)
        json["PremiereDate"] = date(
            QDateTime(QDate(item.year, 1 + item.number % 12, 1 + item.number % 28), QTime(0, 0), Qt::UTC));
    // The index is checked on both sides because an item without a clip has -1.
    if (playable && item.clip >= 0 && item.clip < clips_.size())
        json["Container"] = text(clips_.at(item.clip).container);
    if (isJellyfin())
        json["ChannelId"] = nullptr;
    json["ExternalUrls"] = Json::array();
    // Both values are filled in by one arg() call, so a "%1" in an item's name stays as it is.
    json["Path"] = text(QStringLiteral("/srv/demo/%1/%2").arg(typeName(item.kind), item.name));
    if (!item.officialRating.isEmpty())
        json["OfficialRating"] = text(item.officialRating);
    if (!item.overview.isEmpty())
        json["Overview"] = text(item.overview);
    json["Taglines"] = Json::array();
    json["Genres"] = textList(item.genres);
    if (item.rating > 0)
        json["CommunityRating"] = item.rating;
    if (item.runTimeTicks > 0)
        json["RunTimeTicks"] = item.runTimeTicks;
    if (isJellyfin())
        json["PlayAccess"] = "Full";
    if (item.year > 0)
        json["ProductionYear"] = item.year;
    // Episode 3 of season 2 has IndexNumber 3 and ParentIndexNumber 2, while the season itself has
    // IndexNumber 2 and no parent number.
    if (item.kind == ItemKind::season || item.kind == ItemKind::episode)
        json["IndexNumber"] = item.indexNumber;
    if (item.kind == ItemKind::episode)
        json["ParentIndexNumber"] = item.seasonNumber;
    if (item.endYear > 0)
        json["EndDate"] = date(QDateTime(QDate(item.endYear, 11, 24), QTime(0, 0), Qt::UTC));
    // The ids are made from the item number, so they are unique within the library: item 12 gets
    // "90012" and "tt9100012". Seasons get an empty object.
    json["ProviderIds"] = item.kind == ItemKind::season
                              ? Json::object()
                              : Json{{"Tmdb", std::to_string(90000 + item.number)},
                                     {"Imdb", "tt" + std::to_string(9100000 + item.number)}};
    json["IsFolder"] = item.isFolder();
    json["ParentId"] = text(item.parentId);
    json["Type"] = text(typeName(item.kind));
    json["People"] = people(item);
    json["Studios"] = Json::array();
    Json genreItems = Json::array();
    for (const QString& genre : item.genres)
        genreItems.push_back({{"Name", text(genre)}, {"Id", genreId(genre)}});
    json["GenreItems"] = std::move(genreItems);
    // Set for seasons and episodes, which have no logo or backdrop of their own in this answer.
    if (!item.seriesId.isEmpty()) {
        json["ParentLogoItemId"] = text(item.seriesId);
        json["ParentBackdropItemId"] = text(item.seriesId);
        json["ParentBackdropImageTags"] = Json::array({text(item.seriesImageTag)});
    }

    Json data = userData(item.userData, item.id, item.runTimeTicks);
    // A series or season reports how many episodes are left in place of a percentage. Erasing a
    // key that is not there does nothing, so this holds whether or not userData() wrote one.
    if (item.isFolder()) {
        data["UnplayedItemCount"] = item.unplayedCount;
        data.erase("PlayedPercentage");
    }
    json["UserData"] = std::move(data);
    if (!item.seriesId.isEmpty()) {
        json["SeriesName"] = text(item.seriesName);
        json["SeriesId"] = text(item.seriesId);
        json["SeriesPrimaryImageTag"] = text(item.seriesImageTag);
    }
    if (!item.seasonId.isEmpty()) {
        json["SeasonId"] = text(item.seasonId);
        json["SeasonName"] = text(item.seasonName);
    }
    if (item.kind == ItemKind::series) {
        // The children of a series are its seasons, so this does not count episodes.
        json["ChildCount"] = int(item.children.size());
        // Follows the same field as EndDate above, so a series marked as ended also has an end
        // date.
        json["Status"] = item.endYear > 0 ? "Ended" : "Continuing";
        json["AirDays"] = Json::array({"Thursday"});
    }
    const bool wide = item.kind == ItemKind::episode;
    json["PrimaryImageAspectRatio"] = wide ? 16.0 / 9.0 : 0.68;
    json["ImageTags"] = imageTags(item);
    json["BackdropImageTags"] = item.kind == ItemKind::movie || item.kind == ItemKind::series
                                    ? Json::array({text(item.imageTag)})
                                    : Json::array();
    if (isJellyfin())
        json["ImageBlurHashes"] = blurHashes(QStringLiteral("Primary"), item.imageTag);
    json["LocationType"] = "FileSystem";
    json["MediaType"] = playable ? "Video" : "Unknown";
    return json;
}

Json DemoJson::userData(const DemoUserData& data, const QString& itemId, qint64 runTimeTicks) const
{
    Json json = Json::object();
    json["PlaybackPositionTicks"] = data.positionTicks;
    json["PlayCount"] = data.playCount;
    json["IsFavorite"] = data.favorite;
    json["Played"] = data.played;
    // The run time has to be above zero for the division, and an item not started has no
    // percentage. A position of 150,000,000 ticks in a run time of 600,000,000 gives 25.
    if (runTimeTicks > 0 && data.positionTicks > 0)
        json["PlayedPercentage"] = 100.0 * double(data.positionTicks) / double(runTimeTicks);
    // An item that was never played has an invalid time, which has no text to send.
    if (data.lastPlayed.isValid())
        json["LastPlayedDate"] = date(data.lastPlayed);
    json["Key"] = text(itemId);
    if (isJellyfin())
        json["ItemId"] = "00000000000000000000000000000000";
    return json;
}

Json DemoJson::page(const DemoLibrary::Page& page) const
{
    // The total comes from the query and not from the length of the list, so a client can tell
    // that more pages follow.
    Json json{{"Items", list(page.items)}, {"TotalRecordCount", page.total}};
    if (isJellyfin())
        json["StartIndex"] = page.startIndex;
    return json;
}

Json DemoJson::list(const std::vector<DemoItem>& items) const
{
    Json array = Json::array();
    // The variable must not be called item, as that would hide the method called in the loop.
    for (const DemoItem& entry : items)
        array.push_back(item(entry));
    return array;
}

// Folders are a type of their own and not library items, so their fields are written out here and
// do not go through item().
Json DemoJson::views() const
{
    Json items = Json::array();
    for (const DemoFolder& folder : library_.folders()) {
        Json view{
            {"Name", text(folder.name)},
            {"ServerId", text(library_.serverId())},
            {"Id", text(folder.id)},
            {"DateCreated", date(QDateTime(QDate(2022, 12, 1), QTime(9, 5), Qt::UTC))},
            {"CanDelete", false},
            {"CanDownload", false},
            {"SortName", text(folder.name.toLower())},
            {"ExternalUrls", Json::array()},
            {"Path", text(QStringLiteral("/srv/demo/") + folder.name)},
            {"Taglines", Json::array()},
            {"ProviderIds", Json::object()},
            {"IsFolder", true},
            {"ParentId", "2"},
            {"Type", "CollectionFolder"},
            {"UserData", {{"PlaybackPositionTicks", 0}, {"IsFavorite", false}, {"Played", false}}},
            {"ChildCount", library_.latest(folder.id, -1).size()},
            {"PrimaryImageAspectRatio", 16.0 / 9.0},
            {"CollectionType", text(folder.collectionType)},
            {"ImageTags", {{"Primary", text(folder.id + QStringLiteral("a1"))}}},
            {"BackdropImageTags", Json::array()},
        };
        // The hash is found by its tag, so this text has to be the same as the primary tag in
        // ImageTags above.
        if (isJellyfin())
            view["ImageBlurHashes"] = blurHashes(QStringLiteral("Primary"), folder.id + QStringLiteral("a1"));
        items.push_back(std::move(view));
    }
    return Json{{"Items", std::move(items)}, {"TotalRecordCount", library_.folders().size()}};
}

// Builds the answer to a sign-in from values the caller has already settled; it neither checks the
// user nor makes the token.
Json DemoJson::signIn(const QString& userName, const QString& token, const QString& deviceName,
                      const QString& deviceId) const
{
    // Taken once, so that the user's and the session's dates agree.
    const std::string now = date(QDateTime::currentDateTimeUtc());
    Json user{
        {"Name", text(userName)},
        {"ServerId", text(library_.serverId())},
        {"Id", text(library_.userId())},
    };
    if (isJellyfin())
        user["PrimaryImageTag"] = text(library_.userId().left(16));
    user["HasPassword"] = true;
    user["HasConfiguredPassword"] = true;
    user["HasConfiguredEasyPassword"] = false;
    user["LastLoginDate"] = now;
    user["LastActivityDate"] = now;
    user["Configuration"] = {
        {"PlayDefaultAudioTrack", true}, {"SubtitleMode", "Default"}, {"EnableNextEpisodeAutoPlay", true}};
    user["Policy"] = {{"IsAdministrator", false},
                      {"IsHidden", true},
                      {"IsDisabled", false},
                      {"EnableRemoteAccess", true},
                      {"EnableMediaPlayback", true}};
    const Json session{
        {"PlayState",
         {{"CanSeek", false}, {"IsPaused", false}, {"IsMuted", false}, {"RepeatMode", "RepeatNone"}}},
        {"AdditionalUsers", Json::array()},
        {"RemoteEndPoint", "127.0.0.1"},
        {"PlayableMediaTypes", Json::array()},
        {"Id", text(library_.serverId().left(16) + token.left(16))},
        {"ServerId", text(library_.serverId())},
        {"UserId", text(library_.userId())},
        {"UserName", text(userName)},
        {"Client", "Orvane"},
        {"LastActivityDate", now},
        {"DeviceName", text(deviceName)},
        {"DeviceId", text(deviceId)},
        {"ApplicationVersion", "1.0.0"},
        {"SupportedCommands", Json::array()},
        {"SupportsRemoteControl", false},
    };
    return Json{{"User", std::move(user)},
                {"SessionInfo", session},
                {"AccessToken", text(token)},
                {"ServerId", text(library_.serverId())}};
}

Json DemoJson::playbackInfo(const DemoItem& item, const DemoClip& clip, const QString& playSessionId) const
{
    // Fields shared by all streams. The index decides the default: 0 is the video and 1 the first
    // audio track, so later audio tracks are not default.
    const auto stream = [](const char* type, int index) {
        return Json{{"Type", type},          {"Index", index},
                    {"IsInterlaced", false}, {"IsDefault", index < 2},
                    {"IsForced", false},     {"IsHearingImpaired", false},
                    {"IsExternal", false},   {"IsTextSubtitleStream", false}};
    };
    Json streams = Json::array();
    Json video = stream("Video", 0);
    video["Codec"] = "h264";
    video["Width"] = clip.width;
    video["Height"] = clip.height;
    video["AspectRatio"] = "16:9";
    video["DisplayTitle"] = text(QStringLiteral("%1p H264").arg(clip.height));
    streams.push_back(std::move(video));
    // The numbers have to follow the order in which the clip's streams were mapped into the file:
    // video, audio tracks, subtitles. The clip with "eng" and "jpn" audio and subtitles gets 0 for
    // the video, 1 and 2 for the audio and 3 for the subtitles.
    int index = 1;
    for (const QString& language : clip.audioLanguages) {
        Json audio = stream("Audio", index++);
        audio["Codec"] = "aac";
        audio["Language"] = text(language);
        audio["DisplayLanguage"] = language == QLatin1String("jpn") ? "Japanese" : "English";
        // Read back from the field just set, so that the title and the language name cannot
        // differ.
        audio["DisplayTitle"] = text(audio["DisplayLanguage"].get<std::string>() == "Japanese"
                                         ? QStringLiteral("Japanese AAC stereo")
                                         : QStringLiteral("English AAC stereo"));
        audio["Channels"] = 2;
        streams.push_back(std::move(audio));
    }
    if (clip.hasSubtitles) {
        Json subtitle = stream("Subtitle", index++);
        subtitle["Codec"] = "subrip";
        subtitle["Language"] = "eng";
        subtitle["DisplayLanguage"] = "English";
        subtitle["DisplayTitle"] = "English (SUBRIP)";
        // Set outright because, in a clip without audio, the subtitles would have index 1 and
        // count as default.
        subtitle["IsDefault"] = false;
        subtitle["IsTextSubtitleStream"] = true;
        subtitle["DeliveryMethod"] = "Embed";
        streams.push_back(std::move(subtitle));
    }

    // Describes the clip as a file played directly, without transcoding. The size is 0 for a clip
    // whose bytes have not been loaded, and the run time is the clip's own: 60 seconds are
    // 600,000,000 ticks.
    Json source{
        {"Protocol", "File"},
        {"Id", text(item.mediaSourceId)},
        {"Path", text(QStringLiteral("/srv/demo/media/") + clip.fileName)},
        {"Type", "Default"},
        {"Container", text(clip.container)},
        {"Size", clip.bytes ? qint64(clip.bytes->size()) : 0},
        {"Name", text(item.name)},
        {"IsRemote", false},
        {"RunTimeTicks", clip.runTimeTicks()},
        {"SupportsTranscoding", false},
        {"SupportsDirectStream", true},
        {"SupportsDirectPlay", true},
        {"IsInfiniteStream", false},
        {"RequiresOpening", false},
        {"RequiresClosing", false},
        {"SupportsProbing", true},
        {"MediaStreams", std::move(streams)},
        {"Formats", Json::array()},
        {"RequiredHttpHeaders", Json::object()},
    };
    // Emby says where to stream from; Jellyfin leaves the address to the client.
    if (!isJellyfin())
        source["DirectStreamUrl"] =
            text(QStringLiteral("/videos/%1/original.%2?MediaSourceId=%3&PlaySessionId=%4")
                     .arg(item.id, clip.container, item.mediaSourceId, playSessionId));
    // The session id is the one in Emby's stream address, so both lead to the same playback.
    return Json{{"MediaSources", Json::array({std::move(source)})}, {"PlaySessionId", text(playSessionId)}};
}

} // namespace orvane::demo
