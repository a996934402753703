#pragma once

#include "core/database/ModelContext.h"
#include "core/database/PersistentModel.h"

#include <QString>

#include <chrono>
#include <functional>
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
        // How long opening waits in all for the other program's lock before it gives up.
        std::chrono::milliseconds lockWait{30000};
        // For a program that only reads the other's store: the file must exist and hold the
        // schema already; nothing is written to it (no table, no version row, no WAL switch),
        // and saving through the contexts fails.
        bool readOnly = false;
    };

    // Recorded in the store; a store of another version is not opened.
    static constexpr const char* schemaVersion = "1.0.0";

    // Opened on first use, at paths::sharedDir() + "/orvane.sqlite". Without its store the
    // program cannot run: a file that cannot be opened, is not our store, holds another
    // schema or stays locked by the other program ends it with a failure status, after
    // telling the user on standard error, and through the open-failure handler, what happened
    // and what to do (openFailureText()). The file, its folder and their modes are left as
    // they are.
    static DataManager& shared();
    static QString defaultPath();

    // What the user reads when the store at `path` cannot be opened for `reason`: what to do
    // about the file, or about its folder when that is what cannot be written.
    static QString openFailureText(const QString& path, const QString& reason);

    // Called with that text before shared() ends the program, so a program started from the
    // desktop can show it. Set once at start-up, before shared() is first used.
    static void setOpenFailureHandler(std::function<void(const QString&)> handler);

    // Nothing, with the reason in `error`, when the file cannot be opened, is not our store
    // (another program's database is refused unchanged) or holds another schema. A store of
    // ours is marked as such in its header; one from before the mark gets it. While the other program holds
    // the lock it waits, logging each timeout, for Options::lockWait at most.
    static std::unique_ptr<DataManager> open(const QString& path, QString* error = nullptr);
    static std::unique_ptr<DataManager> open(const QString& path, QString* error, const Options& options);

    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;
    ~DataManager();

    // The main context: the unit of work of the GUI thread.
    ModelContext& context() { return *context_; }
    // The cache rows' own unit of work on the GUI thread, so that saving or rolling back
    // one never touches the other's pending changes.
    ModelContext& cacheContext() { return *cacheContext_; }

    // Saves the main context; a failure is logged and rolled back.
    bool save();
    // Deletes the record from the main context, then saves.
    bool remove(const std::shared_ptr<PersistentModel>& model);
    // Erases every row of every table in one transaction; the records in memory are no
    // longer tied to rows afterwards.
    bool clean();

    const QString& path() const { return path_; }

private:
    static std::function<void(const QString&)>& openFailureHandler();

    DataManager(QString path, std::unique_ptr<SqliteDatabase> database);

    QString path_;
    std::unique_ptr<SqliteDatabase> database_;
    std::unique_ptr<ModelContext> context_;
    std::unique_ptr<ModelContext> cacheContext_;
};

} // namespace orvane
