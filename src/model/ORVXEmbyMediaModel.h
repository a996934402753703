#pragma once

#include "model/ORVXEmbyActorModel.h"
#include "model/ORVXEmbyImageTag.h"
#include "model/ORVXEmbyUserData.h"
#include "model/ORVXEndpointModel.h"
#include "model/ORVXMediaImageModel.h"
#include "model/ORVXMediaModel.h"
#include "model/ORVXMediaType.h"
#include "model/ServerImageAddress.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <type_traits>

namespace orvane {

// One item of a media server's answer (movie, series, season, episode, collection,
// audio...) under the server's own keys. The client decodes it, gives it absolute image
// addresses with buildImageWithUrl and hands on only the common record of model().
struct ORVXEmbyMediaModel
{
    std::optional<QString> ID;
    std::optional<QString> seriesName;
    // The series of a season or an episode.
    std::optional<QString> seriesId;
    std::optional<QString> seasonName;
    // The season of an episode.
    std::optional<QString> seasonId;
    std::optional<QString> name;
    std::optional<QString> overview;
    // A new record holds -1; a decoded one holds what the server sent, or nothing.
    std::optional<qint64> productionYear = -1;
    // The season number of an episode.
    std::optional<qint64> parentIndexNumber = -1;
    // The number within the parent.
    std::optional<qint64> indexNumber = -1;
    // When a series ended, as the server writes the date.
    std::optional<QString> endDate;
    std::optional<QString> dateCreated;
    std::optional<QStringList> genres;
    // "People", in server order.
    std::optional<QList<ORVXEmbyActorModel>> actors;
    // The server's item type ("Movie", "Series", "Episode"...).
    std::optional<QString> type;
    std::optional<ORVXEmbyUserData> userData;
    std::optional<ORVXEmbyImageTag> imageTag;
    // Filled by buildImageWithUrl.
    std::optional<ORVXMediaImageModel> image;
    // One tag per backdrop, in server order.
    std::optional<QStringList> backdropImageTags;
    // Neither is coded: they keep their initial values through a decode.
    bool isSelected = false;
    ORVXMediaType layoutType = ORVXMediaType::other;
    // Ids in outside databases, keyed by provider name.
    std::optional<QMap<QString, QString>> providerIds;
    std::optional<float> communityRating;
    // The length in ticks of 100 ns.
    std::optional<qint64> runTimeTicks;
    // When the item first aired or was released, as the server writes the date.
    std::optional<QString> premiereDate;
    // The critics' score, 0 to 100.
    std::optional<float> criticRating;
    // Artwork of the parent (season or series) for items that have none of their own.
    std::optional<QString> parentBackdropItemId;
    std::optional<QStringList> parentBackdropImageTags;
    std::optional<QString> parentPrimaryImageItemId;
    std::optional<QString> parentPrimaryImageTag;
    std::optional<QString> seriesPrimaryImageTag;
    std::optional<QString> parentLogoItemId;
    std::optional<QString> parentLogoImageTag;
    std::optional<QString> parentThumbItemId;
    std::optional<QString> parentThumbImageTag;

    // -1 when the field holds nothing.
    qint64 getIndexNumber() const { return indexNumber.value_or(-1); }
    qint64 getProductionYear() const { return productionYear.value_or(-1); }
    // The empty text when the item has no id.
    QString id() const { return ID.value_or(QString()); }
    // The kind named by `type`; `other` for any other or no type.
    ORVXMediaType mediaType() const;

    // Writes the item's image addresses below the server address `url` and the path
    // prefix of the server kind (`serverimage::kEmbyPrefix` for Emby, the empty text for
    // Jellyfin), and those of its persons with the same prefix. Every address carries the
    // picture's tag, so the server's long cache applies; a picture the item has no tag for
    // is taken from its parent (season or series) when the answer names one, and otherwise
    // gets no address. The size and quality query follows the viewer's picture-quality
    // setting, read on each call. Earlier addresses are overwritten.
    void buildImageWithUrl(const QString& url, const QString& type = serverimage::kEmbyPrefix);
    // The same with the shared parts worked out already, for a page of items at a time; the
    // addresses are made in the page's `addresses.texts`.
    void buildImage(serverimage::ItemAddresses& addresses);
    // The same with an address record.
    void buildImage(const ORVXEndpointModel& endpoint, const QString& type = serverimage::kEmbyPrefix);

    // The year, or "year - end year" for an ended series ("year - Now" for a short end date);
    // the empty text without a year.
    QString datetime() const;
    // Episodes show their primary image as backdrop, every other kind its backdrop.
    std::optional<QString> backdropImage() const;
    // "S1:E3".
    QString episodeShortName() const;
    // "S1:E3 - name", or the name alone for an item numbered -1.
    QString episodeName() const;

    // The common record. Server units become common units here: ticks become whole
    // seconds, percent becomes a fraction; numbers the item does not have (-1) stay
    // nothing. The wire record is not changed, unless it is given up (std::move(item).model()):
    // then its texts and lists move into the common record instead of being shared with it.
    ORVXMediaModel model() const&;
    ORVXMediaModel model() &&;
    // buildImage(addresses) and std::move(item).model() in one step, as the client converts a
    // page: the addresses go straight into the common record (the wire record's own image
    // records are left as they were), and its number texts are made in `addresses.texts` too.
    ORVXMediaModel model(serverimage::ItemAddresses& addresses) &&;
};

// The common records of `items`, given up to their conversion, in order: each converted with
// model(addresses).
QList<ORVXMediaModel> convertItems(QList<ORVXEmbyMediaModel> items, serverimage::ItemAddresses& addresses);

template <typename T>
struct ORVXEmbyPageable;

// A page of items as the client keeps it: the common records of its items, in server order,
// and how many the query matches on all pages.
struct ConvertedMediaPage
{
    std::optional<QList<ORVXMediaModel>> items;
    std::optional<qint64> totalCount;
    // The size of the answer it was read from, when the client knows it.
    qint64 answerBytes = 0;
};

// The fast reader of a page of items (see AnswerJson.h) with each item converted with
// model(addresses) as soon as it is read, while its texts are still in the cache: a large
// page's wire records are otherwise read back long after they left it. The same records as
// reading the page and then convertItems; nothing when the tree reader has to decide.
// Only the first `maxItems` items are read and kept, when given: the rest of the list is
// passed over unconverted, so a page longer than asked costs no more than the page asked for.
std::optional<ConvertedMediaPage> readConvertedAnswer(const QByteArray& body,
                                                      serverimage::ItemAddresses& addresses,
                                                      std::optional<qsizetype> maxItems = std::nullopt);

// The page given up to its conversion: its items converted with convertItems, its count kept;
// only the first `maxItems` items, when given.
ConvertedMediaPage convertPage(ORVXEmbyPageable<ORVXEmbyMediaModel> page,
                               serverimage::ItemAddresses& addresses,
                               std::optional<qsizetype> maxItems = std::nullopt);

// Reads a server answer holding one page of items and converts it, as decodePageable and then
// convertItems would, each item as it is read when the fast reader can. No body gives nothing
// silently; a body that is not such a page is logged and gives nothing.
std::optional<ConvertedMediaPage> decodeConvertedPage(const std::optional<QByteArray>& json,
                                                      serverimage::ItemAddresses& addresses);

// The fast reader of an answer holding a bare list of items (see AnswerJson.h): the list, or
// nothing when the tree reader has to decide.
std::optional<QList<ORVXEmbyMediaModel>> readAnswer(const QByteArray& body,
                                                    std::type_identity<QList<ORVXEmbyMediaModel>>);
// The same for the first `maxItems` items only: the rest of the list is checked and passed
// over, neither read into records nor kept.
std::optional<QList<ORVXEmbyMediaModel>> readLeadingItems(const QByteArray& body, qsizetype maxItems);

void to_json(nlohmann::ordered_json& json, const ORVXEmbyMediaModel& media);
// Assigns every coded field: an absent "ProductionYear" gives nothing, not -1.
void from_json(const nlohmann::ordered_json& json, ORVXEmbyMediaModel& media);

} // namespace orvane
