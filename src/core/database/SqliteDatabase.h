#pragma once

#include "core/database/SqliteStatement.h"

#include <QString>

#include <chrono>
#include <memory>

struct sqlite3;

namespace orvane {

// One connection to an SQLite file, used from one thread. SQL texts handed to it are fixed
// by the code; values always go through SqliteStatement::bind().
class SqliteDatabase
{
public:
    // A failure: SQLite's extended result code and its message. The message never holds
    // values of the rows.
    struct Error
    {
        int code = 0;
        QString message;

        // Another connection holds the lock that the operation needed.
        bool isBusy() const;
    };

    // Opens (and creates, when missing) the file for reading and writing.
    static std::unique_ptr<SqliteDatabase> open(const QString& path, Error* error = nullptr);
    // Opens an existing file for reading only: a missing file is an error, never created, and
    // nothing on this connection can change the file.
    static std::unique_ptr<SqliteDatabase> openReadOnly(const QString& path, Error* error = nullptr);

    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;
    ~SqliteDatabase();

    // How long an operation waits for another connection's lock before it fails as busy.
    void setBusyTimeout(std::chrono::milliseconds timeout);

    // Nothing when the text does not compile; lastError() then says why.
    std::unique_ptr<SqliteStatement> prepare(const QString& sql);
    // Runs a statement that takes no values and whose rows, if any, are not needed.
    bool execute(const QString& sql);

    Error lastError() const;
    // Whether a transaction is open on this connection.
    bool inTransaction() const;
    // The key of the row the connection's last successful INSERT stored.
    qint64 lastInsertRowId() const;

    // Message and code of the connection's last failure, as logged.
    static QString describe(sqlite3* database);

    // A write transaction taken at once (BEGIN IMMEDIATE), so that it never fails half-way
    // for a lock another connection holds. Rolled back unless commit() succeeded.
    class Transaction
    {
    public:
        explicit Transaction(SqliteDatabase& database);
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();

        bool isActive() const { return active_; }
        bool commit();

    private:
        SqliteDatabase& database_;
        bool active_ = false;
    };

private:
    struct Closer
    {
        void operator()(sqlite3* database) const;
    };

    explicit SqliteDatabase(sqlite3* database);
    static std::unique_ptr<SqliteDatabase> open(const QString& path, int flags, Error* error);

    std::unique_ptr<sqlite3, Closer> database_;
};

} // namespace orvane
