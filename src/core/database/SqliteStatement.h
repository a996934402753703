#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace orvane {

// One prepared statement of a SqliteDatabase. Values reach the statement only through bind(),
// never through its SQL text.
class SqliteStatement
{
public:
    enum class Step
    {
        Row,
        Done,
        Error,
    };

    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    // Parameters count from 1. An invalid QVariant binds NULL; Booleans and whole numbers bind
    // integers, floating-point numbers bind reals, everything else binds its text.
    bool bind(int index, const QVariant& value);
    // Binds the values to the parameters from `first` on.
    bool bindAll(const QVariantList& values, int first = 1);

    Step step();
    // Makes the statement ready to run again, with no parameters bound.
    void reset();
    // Makes the statement ready to run again with its parameters as they are, for a caller
    // that binds every one anew: SQLite then reuses the room of each bound text instead of
    // freeing it and allocating it again.
    void rewind();

    int columnCount() const;
    // Columns count from 0: NULL gives an invalid QVariant, integers qint64, reals double,
    // text QString, blobs QByteArray.
    QVariant column(int index) const;
    QVariantList row() const;

    // The code and text of the last failure on the statement's connection.
    int errorCode() const;
    QString errorMessage() const;

private:
    friend class SqliteDatabase;

    struct Finalizer
    {
        void operator()(sqlite3_stmt* statement) const;
    };

    SqliteStatement(sqlite3* database, sqlite3_stmt* statement);

    sqlite3* database_;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
    // Each text is encoded here before SQLite copies it: one buffer for every bind rather
    // than an allocation per value.
    QByteArray utf8_;
};

} // namespace orvane
