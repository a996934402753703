#pragma once

#include "DemoClips.h"
#include "DemoLibrary.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace orvane::demo {

// The answers of the demo server, shaped like those of the server kind it pretends to be:
// the same members, nesting and nulls, Jellyfin's extra members included.
class DemoJson
{
public:
    using Json = nlohmann::ordered_json;

    DemoJson(const DemoLibrary& library, const QList<DemoClip>& clips);

    Json item(const DemoItem& item) const;
    // {"Items": [...], "TotalRecordCount": n}, and "StartIndex" for Jellyfin.
    Json page(const DemoLibrary::Page& page) const;
    // A bare array, as the latest items come.
    Json list(const std::vector<DemoItem>& items) const;
    Json views() const;
    // "PlayedPercentage" needs the item's length; without one (folders) it is left out.
    Json userData(const DemoUserData& data, const QString& itemId, qint64 runTimeTicks = 0) const;
    Json signIn(const QString& userName, const QString& token, const QString& deviceName,
                const QString& deviceId) const;
    Json playbackInfo(const DemoItem& item, const DemoClip& clip, const QString& playSessionId) const;

    // The way both servers write times: "2024-06-01T20:00:00.0000000Z".
    static std::string date(const QDateTime& time);

private:
    bool isJellyfin() const { return library_.kind() == ServerKind::jellyfin; }
    Json people(const DemoItem& item) const;
    Json imageTags(const DemoItem& item) const;
    // Jellyfin's placeholder pictures: one made-up hash per tag.
    Json blurHashes(const QString& type, const QString& tag) const;

    const DemoLibrary& library_;
    const QList<DemoClip>& clips_;
};

} // namespace orvane::demo
