#pragma once

#include "core/database/DataManager.h"
#include "iptv/IPTVManager.h"
#include "support/StoreProbe.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace orvane::test {

// A store file of its own and the IPTV store facade over it, in a fixed locale.
class IPTVStoreFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store = DataManager::open(path());
        ASSERT_TRUE(store);
        manager =
            std::make_unique<IPTVManager>(store->context(), QLocale(QLocale::English, QLocale::UnitedStates));
    }

    QString path() const { return folder.filePath("store.sqlite"); }

    // Every insert into the table fails from now on, as a full disk would make it fail.
    void refuseInsertsInto(const QString& table)
    {
        ASSERT_TRUE(probe().execute(QStringLiteral(R"(CREATE TRIGGER "refuse_%1" BEFORE INSERT ON "%1" )"
                                                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                                        .arg(table)));
    }
    void allowInsertsInto(const QString& table)
    {
        ASSERT_TRUE(probe().execute(QStringLiteral(R"(DROP TRIGGER "refuse_%1")").arg(table)));
    }

    StoreProbe& probe()
    {
        if (!probe_)
            probe_ = std::make_unique<StoreProbe>(path());
        return *probe_;
    }

    template <class T>
    static QStringList names(const QList<std::shared_ptr<T>>& records)
    {
        QStringList names;
        for (const auto& record : records)
            names.append(record->name);
        return names;
    }

    QTemporaryDir folder;
    std::unique_ptr<DataManager> store;
    std::unique_ptr<IPTVManager> manager;

private:
    std::unique_ptr<StoreProbe> probe_;
};

} // namespace orvane::test
