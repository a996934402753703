// The home recommendations row as the top-shelf program reads it: whatever text the app (or
// anything else writing the shared store) left in "@home/recommendation".
//
// Input: the row's text.
// Properties: no crash; the shelf is one JSON document with one section; every item's
// display action is a URL of the app's media route whose last path segment, decoded, is
// the item's key (so no key can add a segment, a query or a fragment); every image is http(s).

#include "FuzzTarget.h"

#include "core/database/CacheManager.h"
#include "core/database/DataManager.h"
#include "topshelf/HomeContent.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace orvane {
namespace {

// One store for the whole run, in memory where the system offers it: the row is rewritten
// for each input.
CacheManager& shelfCache()
{
    static QTemporaryDir root(QDir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath())
                                  .filePath(QStringLiteral("orvane-fuzz-XXXXXX")));
    static const std::unique_ptr<DataManager> store =
        DataManager::open(root.filePath(QStringLiteral("shelf.sqlite")));
    fuzz::check(store != nullptr, "the store opens");
    static CacheManager cache(*store);
    return cache;
}

void checkItem(const nlohmann::json& item)
{
    const std::string identifier = item.at("identifier").get<std::string>();
    fuzz::check(identifier.rfind("item-", 0) == 0, "the identifier begins with item-");
    const QString key = QString::fromStdString(identifier.substr(5));

    const QString link = QString::fromStdString(item.at("displayAction").get<std::string>());
    const QUrl url(link, QUrl::StrictMode);
    fuzz::check(url.isValid(), "the display action is a URL", link);
    fuzz::check(url.scheme() == QLatin1String("orvane") && url.host() == QLatin1String("route") &&
                    !url.hasQuery() && !url.hasFragment(),
                "the display action is a media route", link);
    const QString path = url.path(QUrl::FullyEncoded);
    fuzz::check(path.startsWith(QLatin1String("/media/")) && path.count(QLatin1Char('/')) == 2,
                "the key is one path segment", link);
    const QString decoded = QUrl::fromPercentEncoding(path.section(QLatin1Char('/'), -1).toUtf8());
    fuzz::check(decoded == key, "the decoded last segment is the key", link);

    if (item.contains("imageURL")) {
        const QUrl image(QString::fromStdString(item.at("imageURL").at("1x").get<std::string>()));
        fuzz::check(image.scheme() == QLatin1String("http") || image.scheme() == QLatin1String("https"),
                    "an image is http(s)", image.toString());
    }
}

} // namespace
} // namespace orvane

ORVANE_FUZZ_TARGET(topshelf_row)
{
    using namespace orvane;
    CacheManager& cache = shelfCache();
    const QString row = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray text;
    fuzz::capturedLog([&] {
        cache.setSync(homecache::recommendation, std::optional(row));
        const HomeContent content(&cache);
        text = TVTopShelfSectionedContent{.sections = {{.title = HomeContent::collectionTitle,
                                                        .items = content.makeItems()}}}
                   .toJsonText();
    });

    const nlohmann::json shelf = nlohmann::json::parse(text.toStdString(), nullptr, false);
    fuzz::check(!shelf.is_discarded(), "the shelf is JSON", QString::fromUtf8(text));
    fuzz::check(shelf.at("sections").size() == 1, "one section");
    for (const nlohmann::json& item : shelf.at("sections").at(0).at("items"))
        checkItem(item);
    return 0;
}
