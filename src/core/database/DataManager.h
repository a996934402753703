#pragma once

#include "core/database/ModelContext.h"
#include "core/database/PersistentModel.h"

#include <QString>

#include <chrono>
#include <memory>

namespace orvane {

class SqliteDatabase;

// Owner of the one store shared by the app and the top-shelf program: an SQLite file in the
// shared folder holding the site records, the cache rows and the IPTV sources and channels.
// Both programs open it at once; WAL lets one read while the other writes, and a busy
// timeout makes a writer wait for the other's lock instead of failing.
//
// The store is local: nothing mirrors it to another machine.
class DataManager
{
public:
    struct Options
    {
        // How long one statement waits for the other program's lock.
        std::chrono::milliseconds busyTimeout{5000};
    };

    // Recorded in the store; a store of another version is not opened.
    static constexpr const char* schemaVersion = "1.0.0";

    // Opened on first use, at paths::sharedDir() + "/orvane.sqlite". Without its store the
    // program cannot run: a file that cannot be opened or holds another schema stops it. A
    // lock held by the other program is waited for.
    static DataManager& shared();
    static QString defaultPath();

    // Nothing, with the reason in `error`, when the file cannot be opened or holds another
    // schema. While the other program holds the lock it waits, logging each timeout.
    static std::unique_ptr<DataManager> open(const QString& path, QString* error = nullptr);
    static std::unique_ptr<DataManager> open(const QString& path, QString* error, const Options& options);

    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;
    ~DataManager();

    // The main context: the unit of work of the GUI thread.
    ModelContext& context() { return *context_; }

    // Saves the main context; a failure is logged and rolled back.
    bool save();
    // Deletes the record from the main context, then saves.
    bool remove(const std::shared_ptr<PersistentModel>& model);
    // Erases every row of every table in one transaction; the records in memory are no
    // longer tied to rows afterwards.
    bool clean();

    const QString& path() const { return path_; }

private:
    DataManager(QString path, std::unique_ptr<SqliteDatabase> database);

    QString path_;
    std::unique_ptr<SqliteDatabase> database_;
    std::unique_ptr<ModelContext> context_;
};

} // namespace orvane
