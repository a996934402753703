#include "core/database/DataManager.h"

#include "core/database/SqliteDatabase.h"
#include "core/platform/Log.h"
#include "core/storage/AppPaths.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Owner-only once the store is known to be ours; a file of another user is left alone.
void makeOwnerOnly(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status
    {};
    if (::stat(name.constData(), &status) == 0 && status.st_uid == ::geteuid() && (status.st_mode & 077) != 0)
        ::chmod(name.constData(), status.st_mode & 0700);
}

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

// The mark SQLite keeps in the file's header for the program that owns it ("ORVN").
constexpr qint64 applicationId = 0x4F52564E;
// The schema's number in the header, next to the version text of the metadata table.
constexpr qint64 schemaNumber = 1;

std::optional<qint64> pragmaNumber(SqliteDatabase& database, const char* name)
{
    const auto statement = database.prepare(QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
    if (!statement || statement->step() != SqliteStatement::Step::Row)
        return std::nullopt;
    return statement->column(0).toLongLong();
}

// Whether the file is ours to write: marked as ours, empty, or a store of ours from before
// the mark (the metadata table and no table of anyone else). Asked before anything is
// written, so that another program's database is left exactly as it was.
Outcome checkOwner(SqliteDatabase& database, QString* error)
{
    const std::optional<qint64> owner = pragmaNumber(database, "application_id");
    if (!owner)
        return failure(database, error);
    if (*owner == applicationId)
        return Outcome::Done;
    if (*owner != 0) {
        *error = QStringLiteral("the file is a database of another program");
        return Outcome::Failed;
    }
    const auto tables = database.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    if (!tables)
        return failure(database, error);
    static const QStringList ours{QStringLiteral("StoreMetadata"), QStringLiteral("SiteModel"),
                                  QStringLiteral("CacheModel"), QStringLiteral("IPTVDataSource"),
                                  QStringLiteral("IPTVChannel")};
    QStringList found;
    SqliteStatement::Step step = tables->step();
    for (; step == SqliteStatement::Step::Row; step = tables->step())
        found.append(tables->column(0).toString());
    if (step != SqliteStatement::Step::Done)
        return failure(database, error);
    const bool onlyOurs =
        std::all_of(found.begin(), found.end(), [](const QString& t) { return ours.contains(t); });
    if (found.isEmpty() || (onlyOurs && found.contains(ours.first())))
        return Outcome::Done;
    *error = QStringLiteral("the file is a database of another program");
    return Outcome::Failed;
}

Outcome prepareSchema(SqliteDatabase& database, QString* error)
{
    if (const Outcome owner = checkOwner(database, error); owner != Outcome::Done)
        return owner;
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
    // Set on a new store and once on a store of ours from before the mark.
    if (pragmaNumber(database, "application_id") != applicationId &&
        (!database.execute(QStringLiteral("PRAGMA application_id=%1").arg(applicationId)) ||
         !database.execute(QStringLiteral("PRAGMA user_version=%1").arg(schemaNumber))))
        return failure(database, error);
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
    // Folders that exist keep their modes until the store has opened (shared()).
    const QString data =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/orvane");
    const QString shared = data + QStringLiteral("/shared");
    for (const QString& folder : {data, shared}) {
        if (!QFileInfo::exists(folder))
            paths::ensureDir(folder);
    }
    return shared + QStringLiteral("/orvane.sqlite");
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
            const QString text = openFailureText(defaultPath(), error);
            std::fprintf(stderr, "Could not initialize SwiftData container\n%s\n",
                         text.toLocal8Bit().constData());
            std::fflush(stderr);
            // Started from the desktop nobody reads standard error.
            if (openFailureHandler())
                openFailureHandler()(text);
            std::exit(EXIT_FAILURE);
        }
        log::write(QStringLiteral("✅ SwiftData container initialized successfully"));
        paths::sharedDir();
        return manager;
    }();
    return *instance;
}

std::function<void(const QString&)>& DataManager::openFailureHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

void DataManager::setOpenFailureHandler(std::function<void(const QString&)> handler)
{
    openFailureHandler() = std::move(handler);
}

QString DataManager::openFailureText(const QString& path, const QString& reason)
{
    const QString opening = QStringLiteral("Orvane cannot open its store %1: %2.\n").arg(path, reason);
    // A folder the store cannot write its journal in is no fault of the file: moving the
    // file aside would only lose it.
    const QString folder = QFileInfo(path).absolutePath();
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return opening + QStringLiteral("Nothing was changed; Orvane must be able to write in the folder %1: "
                                        "make it writable and start Orvane again.")
                             .arg(folder);
    return opening + QStringLiteral("Nothing was changed; move the file aside to start with an empty store.");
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

    // A new file is made owner-only before SQLite writes to it: it will hold access tokens.
    // SQLite gives its WAL and shared-memory files the same mode. An existing one keeps its
    // mode until it has opened as our store.
    if (!options.readOnly && !QFileInfo::exists(path) && !paths::createOwnerOnlyFile(path, &message))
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
    // SQLite gives its WAL and shared-memory files the mode the store had. A reader changes
    // nothing of the writer's files.
    if (!options.readOnly) {
        for (const QString& file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
            makeOwnerOnly(file);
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
