#include "core/database/DataManager.h"

#include "core/database/SqliteDatabase.h"
#include "core/platform/Log.h"
#include "core/storage/AppPaths.h"

#include <QByteArray>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace orvane {

namespace {

// The four record tables in schema order, then their indexes. "pk" is each row's own key;
// the other columns carry the records' field names.
const char* const schemaStatements[] = {
    R"(CREATE TABLE IF NOT EXISTS "SiteModel" (
        pk INTEGER PRIMARY KEY,
        "id" TEXT NOT NULL,
        "name" TEXT NOT NULL DEFAULT '',
        "serverUrl" TEXT NOT NULL DEFAULT '',
        "username" TEXT NOT NULL DEFAULT '',
        "data" TEXT,
        "createdAt" INTEGER,
        "isEnabled" INTEGER NOT NULL DEFAULT 1,
        "siteType" TEXT,
        "avatar" TEXT))",
    R"(CREATE TABLE IF NOT EXISTS "CacheModel" (
        pk INTEGER PRIMARY KEY,
        "key" TEXT NOT NULL,
        "data" TEXT))",
    R"(CREATE TABLE IF NOT EXISTS "IPTVDataSource" (
        pk INTEGER PRIMARY KEY,
        "id" TEXT NOT NULL,
        "name" TEXT NOT NULL DEFAULT '',
        "url" TEXT NOT NULL DEFAULT '',
        "createdAt" INTEGER NOT NULL,
        "updatedAt" INTEGER NOT NULL,
        "isEnabled" INTEGER NOT NULL DEFAULT 1))",
    R"(CREATE TABLE IF NOT EXISTS "IPTVChannel" (
        pk INTEGER PRIMARY KEY,
        "id" TEXT NOT NULL,
        "name" TEXT NOT NULL DEFAULT '',
        "streamUrl" TEXT NOT NULL DEFAULT '',
        "logoUrl" TEXT,
        "category" TEXT,
        "tvgId" TEXT,
        "tvgName" TEXT,
        "groupTitle" TEXT,
        "dataSource" INTEGER REFERENCES "IPTVDataSource"(pk) ON DELETE CASCADE))",
    // One cache row per key. A store written before the index existed may hold several;
    // the newest of each is kept.
    R"(DELETE FROM "CacheModel" WHERE pk NOT IN (SELECT MAX(pk) FROM "CacheModel" GROUP BY "key"))",
    R"(CREATE UNIQUE INDEX IF NOT EXISTS "CacheModel_key" ON "CacheModel"("key"))",
    R"(CREATE INDEX IF NOT EXISTS "IPTVChannel_dataSource" ON "IPTVChannel"("dataSource"))",
};

const char* const tablesNewestFirst[] = {"IPTVChannel", "IPTVDataSource", "CacheModel", "SiteModel"};

enum class Outcome
{
    Done,
    Busy,
    Failed,
};

Outcome failure(const SqliteDatabase& database, QString* error)
{
    const SqliteDatabase::Error last = database.lastError();
    if (last.isBusy())
        return Outcome::Busy;
    *error = last.message;
    return Outcome::Failed;
}

Outcome useWal(SqliteDatabase& database, QString* error)
{
    const auto statement = database.prepare(QStringLiteral("PRAGMA journal_mode=WAL"));
    if (!statement || statement->step() != SqliteStatement::Step::Row)
        return failure(database, error);
    const QString mode = statement->column(0).toString();
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        *error = QStringLiteral("the store cannot use WAL (journal mode %1)").arg(mode);
        return Outcome::Failed;
    }
    return Outcome::Done;
}

std::optional<QString> recordedVersion(SqliteDatabase& database, bool* ok)
{
    *ok = false;
    const auto statement =
        database.prepare(QStringLiteral(R"(SELECT "value" FROM "StoreMetadata" WHERE "key"=?)"));
    if (!statement || !statement->bind(1, QStringLiteral("schemaVersion")))
        return std::nullopt;
    switch (statement->step()) {
    case SqliteStatement::Step::Row:
        *ok = true;
        return statement->column(0).toString();
    case SqliteStatement::Step::Done:
        *ok = true;
        return std::nullopt;
    case SqliteStatement::Step::Error:
        break;
    }
    return std::nullopt;
}

bool isOwnVersion(const QString& version, QString* error)
{
    if (version == QLatin1String(DataManager::schemaVersion))
        return true;
    *error = QStringLiteral("the store has schema version %1; this program reads version %2")
                 .arg(version, QLatin1String(DataManager::schemaVersion));
    return false;
}

// A reader leaves the store as the writing program made it: it only checks the version.
Outcome checkSchema(SqliteDatabase& database, QString* error)
{
    bool ok = false;
    const std::optional<QString> version = recordedVersion(database, &ok);
    if (!ok)
        return failure(database, error);
    if (!version) {
        *error = QStringLiteral("the store records no schema version");
        return Outcome::Failed;
    }
    return isOwnVersion(*version, error) ? Outcome::Done : Outcome::Failed;
}

Outcome prepareSchema(SqliteDatabase& database, QString* error)
{
    if (const Outcome wal = useWal(database, error); wal != Outcome::Done)
        return wal;
    if (!database.execute(QStringLiteral("PRAGMA foreign_keys=ON")) ||
        !database.execute(QStringLiteral("PRAGMA synchronous=NORMAL")))
        return failure(database, error);

    SqliteDatabase::Transaction transaction(database);
    if (!transaction.isActive())
        return failure(database, error);
    if (!database.execute(QStringLiteral(
            R"(CREATE TABLE IF NOT EXISTS "StoreMetadata" ("key" TEXT PRIMARY KEY NOT NULL, "value" TEXT NOT NULL))")))
        return failure(database, error);

    bool ok = false;
    const std::optional<QString> version = recordedVersion(database, &ok);
    if (!ok)
        return failure(database, error);
    if (version && !isOwnVersion(*version, error))
        return Outcome::Failed;
    for (const char* statement : schemaStatements) {
        if (!database.execute(QString::fromUtf8(statement)))
            return failure(database, error);
    }
    if (!version) {
        const auto insert =
            database.prepare(QStringLiteral(R"(INSERT INTO "StoreMetadata" ("key", "value") VALUES (?, ?))"));
        if (!insert || !insert->bind(1, QStringLiteral("schemaVersion")) ||
            !insert->bind(2, QString::fromLatin1(DataManager::schemaVersion)) ||
            insert->step() != SqliteStatement::Step::Done)
            return failure(database, error);
    }
    if (!transaction.commit())
        return failure(database, error);
    return Outcome::Done;
}

} // namespace

DataManager::DataManager(QString path, std::unique_ptr<SqliteDatabase> database)
    : path_(std::move(path))
    , database_(std::move(database))
    , context_(std::make_unique<ModelContext>(*database_))
    , cacheContext_(std::make_unique<ModelContext>(*database_))
{}

DataManager::~DataManager()
{
    // The contexts' statements go before the connection they belong to.
    cacheContext_.reset();
    context_.reset();
}

QString DataManager::defaultPath()
{
    return paths::sharedDir() + QStringLiteral("/orvane.sqlite");
}

DataManager& DataManager::shared()
{
    static const std::unique_ptr<DataManager> instance = [] {
        QString error;
        std::unique_ptr<DataManager> manager = open(defaultPath(), &error);
        if (!manager) {
            log::write(QStringLiteral("❌ Failed to initialize SwiftData container: ") + error);
            // An abort would only add a core dump to a problem the user can solve: say what
            // to do and end with a failure status.
            std::fprintf(stderr, "Could not initialize SwiftData container\n%s\n",
                         openFailureText(defaultPath(), error).toLocal8Bit().constData());
            std::fflush(stderr);
            std::exit(EXIT_FAILURE);
        }
        log::write(QStringLiteral("✅ SwiftData container initialized successfully"));
        return manager;
    }();
    return *instance;
}

QString DataManager::openFailureText(const QString& path, const QString& reason)
{
    return QStringLiteral("Orvane cannot open its store %1: %2.\n"
                          "Nothing was changed; move the file aside to start with an empty store.")
        .arg(path, reason);
}

std::unique_ptr<DataManager> DataManager::open(const QString& path, QString* error)
{
    return open(path, error, Options());
}

std::unique_ptr<DataManager> DataManager::open(const QString& path, QString* error, const Options& options)
{
    QString message;
    const auto fail = [&]() -> std::unique_ptr<DataManager> {
        if (error)
            *error = message;
        return nullptr;
    };

    // The file is made owner-only before SQLite opens it: it holds access tokens. SQLite
    // gives its WAL and shared-memory files the same mode.
    if (!options.readOnly && !paths::createOwnerOnlyFile(path, &message))
        return fail();
    SqliteDatabase::Error openError;
    std::unique_ptr<SqliteDatabase> database = options.readOnly
                                                   ? SqliteDatabase::openReadOnly(path, &openError)
                                                   : SqliteDatabase::open(path, &openError);
    if (!database) {
        message = openError.message;
        return fail();
    }
    database->setBusyTimeout(options.busyTimeout);

    const auto giveUpAt = std::chrono::steady_clock::now() + options.lockWait;
    for (;;) {
        const Outcome outcome =
            options.readOnly ? checkSchema(*database, &message) : prepareSchema(*database, &message);
        if (outcome == Outcome::Done)
            break;
        if (outcome == Outcome::Failed)
            return fail();
        if (std::chrono::steady_clock::now() >= giveUpAt) {
            message = QStringLiteral("the store is locked by another program");
            return fail();
        }
        ORV_LOG("init()", QStringLiteral("the store is locked by another program; waiting"));
    }
    return std::unique_ptr<DataManager>(new DataManager(path, std::move(database)));
}

bool DataManager::save()
{
    QString error;
    if (context_->save(&error))
        return true;
    ORV_LOG("save()", QStringLiteral("Failed to save context: ") + error);
    return false;
}

bool DataManager::remove(const std::shared_ptr<PersistentModel>& model)
{
    context_->remove(model);
    return save();
}

bool DataManager::clean()
{
    QString error;
    {
        SqliteDatabase::Transaction transaction(*database_);
        bool erased = transaction.isActive();
        for (const char* table : tablesNewestFirst) {
            if (!erased)
                break;
            erased = database_->execute(QStringLiteral(R"(DELETE FROM "%1")").arg(QLatin1String(table)));
        }
        if (erased && transaction.commit()) {
            context_->detachAll();
            cacheContext_->detachAll();
            return true;
        }
        error = database_->lastError().message;
    }
    ORV_LOG("clean()", QStringLiteral("Failed to clean data: ") + error);
    return false;
}

} // namespace orvane
