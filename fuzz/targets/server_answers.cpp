// Media-server answers: the bytes a server sends for each call, decoded into the wire records
// the way the client decodes them, then converted for an Emby or a Jellyfin server.
//
// Input: one selector byte (answer kind, server kind, server address), then the body.
// Properties: no crash; the fast reader answers only what the tree reader answers, and the
// same record; reading and converting a page of items in one pass gives what reading it and
// then converting it gives; a decoded answer encodes, decodes and encodes to the same JSON; every
// address the client builds stays on the server it talks to; building stream addresses a
// second time changes nothing; no character of a token or password in the body reaches a
// log line or an error text.

#include "FuzzTarget.h"
#include "JsonTexts.h"
#include "SecretCheck.h"
#include "ServerAddresses.h"

#include "model/ORVXEmbyAlbumModel.h"
#include "model/ORVXEmbyMediaModel.h"
#include "model/ORVXEmbyPageable.h"
#include "model/ORVXEmbySiteModel.h"
#include "model/ORVXEmbyUserData.h"
#include "model/ServerImageAddress.h"
#include "restiva/ResultDecoder.h"
#include "server/LoginError.h"
#include "server/ORVXEmbyPlaybackModel.h"

#include <QUrl>

#include <array>

namespace orvane {
namespace {

using Json = nlohmann::ordered_json;

enum class Answer
{
    signIn,
    libraries,
    itemPage,
    itemList,
    playback,
    userData,
};
constexpr int answerCount = 6;

struct Server
{
    QString address;
    bool emby = true;

    // The image-source type the facades use: "emby" for Emby, none for Jellyfin.
    QString imageType() const { return emby ? QStringLiteral("emby") : QString(); }
};

// Decodes as the REST executor does. A failure's text is what the client may log or show:
// for a sign-in, the classified error that the sign-in logs.
template <typename T>
std::optional<T> decodeAnswer(const QByteArray& body, Answer answer, QStringList* shown)
{
    try {
        return decodeJson<T>(body);
    } catch (const std::exception& error) {
        if (shown) {
            shown->append(QString::fromUtf8(error.what()));
            if (answer == Answer::signIn)
                shown->append(LoginErrorClassifier::classify(error).toString());
        }
        return std::nullopt;
    }
}

template <typename T>
Json encoded(const T& value, const char* property)
{
    try {
        return Json(value);
    } catch (const std::exception& error) {
        fuzz::fail(property, QString::fromUtf8(error.what()));
    }
}

// The fast reader may give up, but what it answers the tree reader answers too.
template <typename T>
void checkFastReader(const QByteArray& body)
{
    const std::optional<T> fast = readAnswer(body, std::type_identity<T>{});
    if (!fast)
        return;
    Json tree;
    try {
        tree = Json(Json::parse(body.cbegin(), body.cend()).template get<T>());
    } catch (const std::exception& error) {
        fuzz::fail("the fast reader reads only what the tree reader reads", QString::fromUtf8(error.what()));
    }
    fuzz::check(encoded(*fast, "a fast-read answer encodes") == tree,
                "the fast reader reads the record the tree reader reads", fuzz::dumped(tree));
}

Json convertedPage(const ConvertedMediaPage& page)
{
    Json json = Json::object();
    json["items"] = page.items ? Json(*page.items) : Json();
    json["total"] = page.totalCount ? Json(*page.totalCount) : Json();
    return json;
}

// The page calls read and convert in one pass where they can: what that answers must be
// what reading the page and then converting it gives.
void checkConvertedReader(const QByteArray& body, const Server& server)
{
    serverimage::ItemAddresses fastAddresses(server.address, server.imageType());
    const std::optional<ConvertedMediaPage> fast = readConvertedAnswer(body, fastAddresses);
    if (!fast)
        return;
    const std::optional<ORVXEmbyPageable<ORVXEmbyMediaModel>> page =
        decodeAnswer<ORVXEmbyPageable<ORVXEmbyMediaModel>>(body, Answer::itemPage, nullptr);
    if (!page) {
        fuzz::fail("the converting reader reads only what the tree reader reads",
                   QString::fromUtf8(body.left(200)));
    }
    serverimage::ItemAddresses addresses(server.address, server.imageType());
    const Json slow = convertedPage(convertPage(*page, addresses));
    fuzz::check(convertedPage(*fast) == slow,
                "reading and converting in one pass equals reading, then converting", fuzz::dumped(slow));
}

template <typename T>
void checkRoundTrip(const T& value)
{
    const Json first = encoded(value, "a decoded answer encodes");
    T again;
    try {
        again = first.template get<T>();
    } catch (const std::exception& error) {
        fuzz::fail("an encoded answer decodes again",
                   fuzz::dumped(first) + QStringLiteral(" — ") + QString::fromUtf8(error.what()));
    }
    fuzz::check(encoded(again, "a re-decoded answer encodes") == first,
                "decode, encode, decode gives the same answer", fuzz::dumped(first));
}

bool looksLikeAddress(const QString& text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("//"));
}

// Every address in the converted records that the server did not send as it is must lead to
// the server itself: same scheme, user-info, host and port.
void checkStaysOnServer(const Json& converted, const QSet<QString>& given, const Server& server)
{
    const QUrl base(server.address);
    for (const QString& text : fuzz::textsIn(converted)) {
        if (!looksLikeAddress(text) || given.contains(text))
            continue;
        const QUrl url(text);
        const bool onServer = url.isValid() && url.scheme() == base.scheme() &&
                              url.userInfo() == base.userInfo() && url.host() == base.host() &&
                              url.port() == base.port();
        fuzz::check(onServer, "a built address stays on its server", text);
    }
}

template <typename Record>
Json convertedItems(QList<Record> items, const Server& server)
{
    Json list = Json::array();
    for (Record& item : items) {
        item.buildImageWithUrl(server.address, server.imageType());
        list.push_back(Json(item.model()));
    }
    return list;
}

// The conversion the facade applies to an answer of this kind.
template <typename T>
Json converted(T answer, const Server& server)
{
    if constexpr (std::is_same_v<T, ORVXEmbySiteModel>) {
        const QUrl address(server.address, QUrl::StrictMode);
        if (address.isValid() && !address.host().isEmpty())
            answer.server = ORVXEmbyEndpointModel::modelWithUrl(address);
        if (answer.user)
            answer.user->buildImageWithUrl(server.address, server.imageType());
        return Json(answer.model());
    } else if constexpr (std::is_same_v<T, ORVXEmbyPageable<ORVXEmbyAlbumModel>> ||
                         std::is_same_v<T, ORVXEmbyPageable<ORVXEmbyMediaModel>>) {
        return answer.items ? convertedItems(*answer.items, server) : Json();
    } else if constexpr (std::is_same_v<T, QList<ORVXEmbyMediaModel>>) {
        return convertedItems(answer, server);
    } else if constexpr (std::is_same_v<T, ORVXEmbyPlaybackModel>) {
        if (server.emby)
            answer.buildSource(server.address);
        else
            answer.buildSource(server.address, QStringLiteral("jellyfin"));
        const Json once(answer);
        if (server.emby)
            answer.buildSource(server.address);
        else
            answer.buildSource(server.address, QStringLiteral("jellyfin"));
        fuzz::check(Json(answer) == once, "building stream addresses twice changes nothing",
                    fuzz::dumped(once));
        return once;
    } else {
        return Json(answer);
    }
}

// The pages also have a logging reader of their own.
template <typename T>
void decodeLogged(const QByteArray& body)
{
    if constexpr (std::is_same_v<T, ORVXEmbyPageable<ORVXEmbyAlbumModel>>)
        decodePageable<ORVXEmbyAlbumModel>(body);
    else if constexpr (std::is_same_v<T, ORVXEmbyPageable<ORVXEmbyMediaModel>>)
        decodePageable<ORVXEmbyMediaModel>(body);
    else if constexpr (std::is_same_v<T, QList<ORVXEmbyMediaModel>>)
        decodeArray<ORVXEmbyMediaModel>(body);
}

template <typename T>
void checkAnswer(const QByteArray& body, Answer answer, const Server& server)
{
    const auto show = [answer](const QByteArray& bytes) {
        QStringList shown;
        shown += fuzz::capturedLog([&] {
            decodeLogged<T>(bytes);
            decodeAnswer<T>(bytes, answer, &shown);
        });
        return shown;
    };
    fuzz::checkSecretsHidden(body, fuzz::jsonSecretPositions(body), show,
                             "no credential of an answer reaches a log line or an error text");

    checkFastReader<T>(body);
    if constexpr (std::is_same_v<T, ORVXEmbyPageable<ORVXEmbyMediaModel>>)
        checkConvertedReader(body, server);
    const std::optional<T> decoded = decodeAnswer<T>(body, answer, nullptr);
    if (!decoded)
        return;
    checkRoundTrip(*decoded);
    const Json input = Json::parse(body.cbegin(), body.cend());
    checkStaysOnServer(converted(*decoded, server), fuzz::textsIn(input), server);
}

} // namespace
} // namespace orvane

ORVANE_FUZZ_TARGET(server_answers)
{
    using namespace orvane;
    fuzz::FuzzInput input(data, size);
    const int selector = input.takeByte();
    const auto answer = Answer(selector % answerCount);
    const Server server{
        fuzz::serverAddresses[std::size_t(selector / answerCount) % fuzz::serverAddresses.size()],
        (selector / (answerCount * int(fuzz::serverAddresses.size()))) % 2 == 0};
    const QByteArray body = input.rest();

    switch (answer) {
    case Answer::signIn:
        checkAnswer<ORVXEmbySiteModel>(body, answer, server);
        break;
    case Answer::libraries:
        checkAnswer<ORVXEmbyPageable<ORVXEmbyAlbumModel>>(body, answer, server);
        break;
    case Answer::itemPage:
        checkAnswer<ORVXEmbyPageable<ORVXEmbyMediaModel>>(body, answer, server);
        break;
    case Answer::itemList:
        checkAnswer<QList<ORVXEmbyMediaModel>>(body, answer, server);
        break;
    case Answer::playback:
        checkAnswer<ORVXEmbyPlaybackModel>(body, answer, server);
        break;
    case Answer::userData:
        checkAnswer<ORVXEmbyUserData>(body, answer, server);
        break;
    }
    return 0;
}
