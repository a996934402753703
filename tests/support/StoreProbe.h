#pragma once

#include "core/database/SqliteDatabase.h"
#include "support/FileMode.h"

#include <QFile>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace orvane::test {

// A second, raw connection to a store file: what another program sees of it.
class StoreProbe
{
public:
    explicit StoreProbe(const QString& path)
        : database_(SqliteDatabase::open(path))
    {
        EXPECT_TRUE(database_) << "cannot open " << path.toStdString();
    }

    // The first column of the first row; invalid when there is no row or the query failed.
    QVariant value(const QString& sql, const QVariantList& values = {})
    {
        const auto statement = database_->prepare(sql);
        if (!statement || !statement->bindAll(values)) {
            ADD_FAILURE() << "cannot run " << sql.toStdString() << ": "
                          << database_->lastError().message.toStdString();
            return {};
        }
        return statement->step() == SqliteStatement::Step::Row ? statement->column(0) : QVariant();
    }

    qint64 count(const QString& table)
    {
        return value(QStringLiteral(R"(SELECT COUNT(*) FROM "%1")").arg(table)).toLongLong();
    }

    bool execute(const QString& sql) { return database_->execute(sql); }
    SqliteDatabase& database() { return *database_; }

private:
    std::unique_ptr<SqliteDatabase> database_;
};

} // namespace orvane::test
