/*
 * Wraps one SQLite connection and its transactions. Opening gives an object that owns the handle,
 * and statements are prepared on that handle and stepped by their holder. Failures come back as
 * null or false, with the details left on the connection, so lastError() must be read before
 * another call replaces them. A Transaction rolls back in its destructor unless commit()
 * succeeded.
 */
#include "core/database/SqliteDatabase.h"

#include <QByteArray>

#include <sqlite3.h>

namespace orvane {

bool SqliteDatabase::Error::isBusy() const
{
    // An extended code keeps its primary code in the low byte: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff
    // is 5, SQLITE_BUSY.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void SqliteDatabase::Closer::operator()(sqlite3* database) const
{
    // Statements are finalised by their owners first; close_v2 copes with stragglers.
    sqlite3_close_v2(database);
}

SqliteDatabase::SqliteDatabase(sqlite3* database)
    : database_(database)
{}

SqliteDatabase::~SqliteDatabase() = default;

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const QString& path, Error* error)
{
    return open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::openReadOnly(const QString& path, Error* error)
{
    return open(path, SQLITE_OPEN_READONLY, error);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const QString& path, int flags, Error* error)
{
    sqlite3* handle = nullptr;
    const QByteArray file = path.toUtf8();
    // NOMUTEX drops SQLite's own lock on the connection, so two threads must not use it at once.
    const int result = sqlite3_open_v2(file.constData(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // Even a failed open hands back a handle, which carries the message and must be closed.
    std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(handle));
    if (result != SQLITE_OK) {
        // The handle is null when SQLite had no memory for it; the text then comes from the code
        // alone.
        if (error)
            *error = Error{result, handle ? describe(handle) : QString::fromUtf8(sqlite3_errstr(result))};
        return nullptr;
    }
    sqlite3_extended_result_codes(handle, 1);
    return database;
}

void SqliteDatabase::setBusyTimeout(std::chrono::milliseconds timeout)
{
    sqlite3_busy_timeout(database_.get(), int(timeout.count()));
}

std::unique_ptr<SqliteStatement> SqliteDatabase::prepare(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    // Only the first statement in the text is compiled, as the pointer to the rest is not asked
    // for.
    if (sqlite3_prepare_v2(database_.get(), text.constData(), int(text.size()), &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return std::unique_ptr<SqliteStatement>(new SqliteStatement(database_.get(), statement));
}

bool SqliteDatabase::execute(const QString& sql)
{
    const auto statement = prepare(sql);
    if (!statement)
        return false;
    SqliteStatement::Step step = statement->step();
    // Rows are stepped over, since a statement that answers with some is finished only at Done.
    while (step == SqliteStatement::Step::Row)
        step = statement->step();
    return step == SqliteStatement::Step::Done;
}

SqliteDatabase::Error SqliteDatabase::lastError() const
{
    return Error{sqlite3_extended_errcode(database_.get()), describe(database_.get())};
}

bool SqliteDatabase::inTransaction() const
{
    // SQLite turns autocommit off from BEGIN until COMMIT or ROLLBACK.
    return sqlite3_get_autocommit(database_.get()) == 0;
}

qint64 SqliteDatabase::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(database_.get());
}

QString SqliteDatabase::describe(sqlite3* database)
{
    return QStringLiteral("%1 (%2)")
        .arg(QString::fromUtf8(sqlite3_errmsg(database)))
        .arg(sqlite3_extended_errcode(database));
}

SqliteDatabase::Transaction::Transaction(SqliteDatabase& database)
    : database_(database)
{
    // IMMEDIATE takes the write lock here, so waiting for another writer happens before any row is
    // written.
    active_ = database_.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

SqliteDatabase::Transaction::~Transaction()
{
    // SQLite ends the transaction itself after some errors, such as a full disk, and a ROLLBACK
    // would then fail. If BEGIN failed inside an outer transaction, active_ is false and the outer
    // one is left alone.
    if (active_ && database_.inTransaction())
        database_.execute(QStringLiteral("ROLLBACK"));
}

bool SqliteDatabase::Transaction::commit()
{
    if (!active_)
        return false;
    if (!database_.execute(QStringLiteral("COMMIT")))
        return false; // still active: the destructor rolls back
    active_ = false;
    return true;
}

} // namespace orvane
