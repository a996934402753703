// orvane-topshelf: prints the home recommendations the app last cached as the shelf, one
// compact JSON document on standard output (docs/topshelf.md). Log lines go to standard
// error. It only reads the app's store, and a store it cannot open gives the empty shelf.
#include "core/database/CacheManager.h"
#include "core/database/DataManager.h"
#include "core/platform/Log.h"
#include "topshelf/HomeContent.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

using namespace orvane;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    DataManager::Options options;
    options.readOnly = true;
    QString error;
    const std::unique_ptr<DataManager> store = DataManager::open(DataManager::defaultPath(), &error, options);
    std::unique_ptr<CacheManager> cache;
    if (store)
        cache = std::make_unique<CacheManager>(*store);
    else
        ORV_LOG(QStringLiteral("loadTopShelfContent(completion:)"),
                QStringLiteral("the shelf is empty: cannot read the store: ") + error);

    const HomeContent content(cache.get());
    content.loadTopShelfContent([](const TVTopShelfSectionedContent& shelf) {
        const QByteArray text = shelf.toJsonText() + '\n';
        const bool written =
            std::fwrite(text.constData(), 1, size_t(text.size()), stdout) == size_t(text.size()) &&
            std::fflush(stdout) == 0;
        if (!written)
            ORV_LOG(QStringLiteral("loadTopShelfContent(completion:)"),
                    QStringLiteral("cannot write the shelf"));
        QCoreApplication::exit(written ? 0 : 1);
    });
    return app.exec();
}
