#pragma once

// Runs the orvane-topshelf program as the system would, over the data folder given, and
// reads what it prints.

#include "core/database/CacheManager.h"
#include "core/database/DataManager.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace orvane::test {

struct ShelfRun
{
    int exitCode = -1;
    bool exitedNormally = false;
    QByteArray out;
    QByteArray err;
    nlohmann::json shelf; // discarded when the output is not one JSON document

    // The items of the one section, checked to be the only one, titled as it must be.
    nlohmann::json items() const
    {
        EXPECT_FALSE(shelf.is_discarded()) << out.constData();
        if (shelf.is_discarded())
            return nlohmann::json::array();
        EXPECT_EQ(shelf.size(), 1u);
        EXPECT_EQ(shelf["sections"].size(), 1u);
        const nlohmann::json& section = shelf["sections"][0];
        EXPECT_EQ(section.size(), 2u);
        EXPECT_EQ(section["title"], "猜你喜欢");
        return section["items"];
    }
};

// Where the program looks for the store when the data folder is `dataHome`.
inline QString storePathUnder(const QString& dataHome)
{
    return dataHome + QStringLiteral("/orvane/shared/orvane.sqlite");
}

// A store made by the app under `dataHome`.
inline std::unique_ptr<DataManager> makeStore(const QString& dataHome)
{
    QDir().mkpath(dataHome + QStringLiteral("/orvane/shared"));
    auto store = DataManager::open(storePathUnder(dataHome));
    EXPECT_TRUE(store);
    return store;
}

inline ShelfRun runShelf(const std::optional<QString>& dataHome = std::nullopt)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (dataHome)
        environment.insert(QStringLiteral("XDG_DATA_HOME"), *dataHome);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ORVANE_TOPSHELF_BINARY), {});
    ShelfRun run;
    // Generous: the machine may be busy; the program itself does not wait on anything.
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "orvane-topshelf did not finish";
    }
    run.exitedNormally = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    run.shelf = nlohmann::json::parse(run.out.toStdString(), nullptr, false);
    return run;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace orvane::test
