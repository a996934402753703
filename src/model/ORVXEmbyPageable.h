#pragma once

#include "core/registry/JsonText.h"
#include "model/ModelJson.h"

#include <QByteArray>
#include <QList>

#include <optional>
#include <type_traits>

namespace orvane {

struct ORVXEmbyMediaModel;
struct ORVXEmbyActorModel;
struct ORVXEmbyAlbumModel;
struct ORVXEmbyUserEntityModel;
struct ORVXEmbySiteModel;

// One page of a server's item list: the page's records and how many the query matches
// on all pages.
template <typename T>
struct ORVXEmbyPageable
{
    // In server order.
    std::optional<QList<T>> items;
    std::optional<qint64> totalCount;
};

template <typename T>
void to_json(nlohmann::ordered_json& json, const ORVXEmbyPageable<T>& page)
{
    using namespace modeljson;
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "Items", page.items, recordList<T>);
        writeIfSet(object, "TotalRecordCount", page.totalCount, [](qint64 value) { return Json(value); });
    });
}

// One unreadable record in "Items" makes the whole page unreadable.
template <typename T>
void from_json(const nlohmann::ordered_json& json, ORVXEmbyPageable<T>& page)
{
    using namespace modeljson;
    expectObject(json, "page");
    ORVXEmbyPageable<T> read;
    read.items = optionalMember(json, "Items", readRecordList<T>);
    read.totalCount = optionalMember(json, "TotalRecordCount", readInt64);
    page = std::move(read);
}

// The server records that arrive in pages and bare lists.
template <typename T>
concept ORVXEmbyPageableRecord = std::is_same_v<T, ORVXEmbyMediaModel> ||
    std::is_same_v<T, ORVXEmbyActorModel> || std::is_same_v<T, ORVXEmbyAlbumModel> ||
    std::is_same_v<T, ORVXEmbyUserEntityModel> || std::is_same_v<T, ORVXEmbySiteModel>;

// The fast reader of an answer holding one page (see AnswerJson.h): the page, or nothing
// when the tree reader has to decide.
template <ORVXEmbyPageableRecord T>
std::optional<ORVXEmbyPageable<T>> readAnswer(const QByteArray& body,
                                              std::type_identity<ORVXEmbyPageable<T>>);

namespace pageable {

// A body that could not be read: its length and a short excerpt that ends before the value of
// the first credential it names (a sign-in answer carries the access token), never the whole
// body.
void logUnreadablePage(const QByteArray& body, const std::exception& error);
void logUnreadableArray(const std::exception& error);

} // namespace pageable

// The page as the tree reader reads it, for an answer the fast reader left to it. A body that
// is not such a page is logged and gives nothing.
template <ORVXEmbyPageableRecord T>
std::optional<ORVXEmbyPageable<T>> treeDecodePageable(const QByteArray& json)
{
    try {
        return parseJson<nlohmann::ordered_json>(json).template get<ORVXEmbyPageable<T>>();
    } catch (const nlohmann::json::exception& error) {
        pageable::logUnreadablePage(json, error);
        return std::nullopt;
    }
}

// Reads a server answer holding one page. No body gives nothing silently; a body that is
// not such a page is logged and gives nothing.
template <ORVXEmbyPageableRecord T>
std::optional<ORVXEmbyPageable<T>> decodePageable(const std::optional<QByteArray>& json)
{
    if (!json)
        return std::nullopt;
    if (auto page = readAnswer(*json, std::type_identity<ORVXEmbyPageable<T>>{}))
        return page;
    return treeDecodePageable<T>(*json);
}

// Reads a server answer holding a bare array of records, the same way.
template <ORVXEmbyPageableRecord T>
std::optional<QList<T>> decodeArray(const std::optional<QByteArray>& json)
{
    if (!json)
        return std::nullopt;
    if constexpr (requires { readAnswer(*json, std::type_identity<QList<T>>{}); }) {
        if (auto list = readAnswer(*json, std::type_identity<QList<T>>{}))
            return list;
    }
    try {
        return modeljson::readRecordList<T>(parseJson<nlohmann::ordered_json>(*json), "array");
    } catch (const nlohmann::json::exception& error) {
        pageable::logUnreadableArray(error);
        return std::nullopt;
    }
}

} // namespace orvane
