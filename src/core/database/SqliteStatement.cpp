/*
 * Runs one compiled SQL statement against its connection. Values are bound to the parameters
 * first, step() then moves to the next row or to the end, and column() or row() copies out the row
 * it stands on. Before the statement is bound and run again it goes through reset() or rewind().
 * Failures come back as plain results, and the details stay on the connection, where errorCode()
 * and errorMessage() read them.
 */
#include "core/database/SqliteStatement.h"

#include "core/database/SqliteDatabase.h"

#include <QByteArray>
#include <QStringEncoder>

#include <sqlite3.h>

namespace orvane {

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

// Takes ownership of the compiled statement but only borrows the connection, which must stay open
// while errors are still read through this object.
SqliteStatement::SqliteStatement(sqlite3* database, sqlite3_stmt* statement)
    : database_(database)
    , statement_(statement)
{}

SqliteStatement::~SqliteStatement() = default;

// SQLite refuses a bind on a statement that has been stepped and not yet reset, and an index
// outside its parameters. Both give false here.
bool SqliteStatement::bind(int index, const QVariant& value)
{
    sqlite3_stmt* statement = statement_.get();
    int result = SQLITE_OK;
    if (!value.isValid()) {
        result = sqlite3_bind_null(statement, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Char:
            result = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::UChar:
            // SQLite integers are signed, so a value above 2^63 - 1 keeps its bits and turns
            // negative: 18446744073709551615 is stored as -1.
            result = sqlite3_bind_int64(statement, index, qint64(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            result = sqlite3_bind_double(statement, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is needed
            // because `bytes` ends with this block.
            result = sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                         SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString text = value.toString();
            // No UTF-16 code unit takes more than three bytes.
            if (utf8_.size() < text.size() * 3)
                utf8_.resize(text.size() * 3);
            QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
            // An empty text is the empty text, never NULL.
            const char* const begin = text.isEmpty() ? "" : utf8_.data();
            // The encoder returns the position after the last byte written, so the length comes
            // from the pointers and not from the buffer, which may be larger.
            const char* const end = text.isEmpty() ? begin : encoder.appendToBuffer(utf8_.data(), text);
            result = sqlite3_bind_text64(statement, index, begin, sqlite3_uint64(end - begin),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    return result == SQLITE_OK;
}

// Stops at the first failure and leaves the earlier values bound. With `first` 3, two values go to
// parameters 3 and 4.
bool SqliteStatement::bindAll(const QVariantList& values, int first)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (!bind(first + int(i), values.at(i)))
            return false;
    }
    return true;
}

SqliteStatement::Step SqliteStatement::step()
{
    // A lock held elsewhere also ends up as Error; errorCode() tells it from other failures.
    switch (sqlite3_step(statement_.get())) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        return Step::Error;
    }
}

void SqliteStatement::reset()
{
    sqlite3_reset(statement_.get());
    // sqlite3_reset() keeps the bindings, so they are set to NULL separately.
    sqlite3_clear_bindings(statement_.get());
}

void SqliteStatement::rewind()
{
    sqlite3_reset(statement_.get());
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(statement_.get());
}

// Valid only while step() has last returned Row. The type is asked before the value is read,
// because SQLite's accessors may convert the value.
QVariant SqliteStatement::column(int index) const
{
    sqlite3_stmt* statement = statement_.get();
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, index));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        // The length is asked after the text, so that it counts the UTF-8 bytes. The copy outlives
        // the next step(), which invalidates SQLite's pointer.
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, index)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, index));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(statement, index)));
    }
    default:
        return QVariant();
    }
}

QVariantList SqliteStatement::row() const
{
    QVariantList values;
    const int count = columnCount();
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(column(i));
    return values;
}

int SqliteStatement::errorCode() const
{
    // Any later failing call on the same connection replaces this code, so it has to be read right
    // after the failure.
    return sqlite3_extended_errcode(database_);
}

QString SqliteStatement::errorMessage() const
{
    return SqliteDatabase::describe(database_);
}

} // namespace orvane
