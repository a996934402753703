#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace orvane {

class SqliteDatabase;
class SqliteStatement;

// Playback positions and watched marks, kept apart from the preferences and the cloud store
// so that saving one position never rewrites unrelated values, however long the viewing
// history grows. Each side holds the keys and values of the store it stands in for: Local
// those of the preference store (JSON records as bytes, marks as numbers), Cloud those of the
// cloud store (bare positions, marks).
//
// Reads come from memory. A change only marks its key dirty: one worker thread writes the
// dirty keys into an owner-only SQLite file, one row per key, every change made while it was
// busy in its next transaction. A failed write keeps the changes pending and is tried again
// with the next change or synchronize(). Safe to call from any thread.
class PlaybackPositionStore
{
public:
    enum class Side
    {
        Local = 0,
        Cloud = 1,
    };

    struct Change
    {
        Side side;
        QString key;
        // An invalid value removes the key.
        QVariant value;
    };

    // Opens (or creates) the file. A file that cannot be opened is logged; the store then
    // lives in memory and synchronize() answers false.
    explicit PlaybackPositionStore(const QString& path);
    // Writes what is pending first.
    ~PlaybackPositionStore();
    PlaybackPositionStore(const PlaybackPositionStore&) = delete;
    PlaybackPositionStore& operator=(const PlaybackPositionStore&) = delete;

    // $XDG_DATA_HOME/orvane/positions.sqlite.
    static PlaybackPositionStore& shared();

    QVariant value(Side side, const QString& key) const; // invalid when absent
    bool contains(Side side, const QString& key) const;
    std::optional<double> doubleValue(Side side, const QString& key) const;
    std::optional<QByteArray> data(Side side, const QString& key) const;
    // In key order.
    QStringList keys(Side side) const;

    // Whole numbers, doubles, texts and bytes are kept; false (and nothing changed) for other
    // values. An invalid value removes the key.
    bool setValue(Side side, const QString& key, const QVariant& value);
    void remove(Side side, const QString& key);
    // Applies the changes at once, so that they are written in one transaction.
    bool apply(const QList<Change>& changes);

    // Whether the values of the older stores were taken over; the mark is written with them.
    bool hasImportedLegacyValues() const;
    bool importLegacyValues(const QList<Change>& values);

    // Waits until every pending change has been written; false when a write failed (the
    // changes stay pending). Answers at once when nothing is pending.
    bool synchronize();
    bool hasPendingChanges() const;

    // For tests that stop the process in the middle of a write: called on the writer thread
    // at each step of a write transaction (begun, each row, before and after the commit).
    void setWriteStepHook(std::function<void()> hook);

private:
    using Values = std::array<QMap<QString, QVariant>, 2>;

    struct Pending
    {
        Values changes;
        bool imported = false;

        bool isEmpty() const { return changes[0].isEmpty() && changes[1].isEmpty() && !imported; }
    };

    void load();
    bool applyAll(const QList<Change>& changes, bool markImported);
    void applyLocked(const Change& change);
    void wakeWriter();
    void run();
    bool write(const Pending& pending);
    void keepPending(const Pending& failed);
    void writeStep() const;

    std::unique_ptr<SqliteDatabase> database_;
    std::unique_ptr<SqliteStatement> upsert_;
    std::unique_ptr<SqliteStatement> erase_;
    std::unique_ptr<SqliteStatement> markImported_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    Values values_;
    bool imported_ = false;
    Pending pending_;
    bool writing_ = false;
    bool flushRequested_ = false;
    // After a failed write the writer waits for a new change or a synchronize().
    bool holdAfterFailure_ = false;
    bool stopping_ = false;
    bool lastWriteOk_ = true;
    std::uint64_t attempts_ = 0;
    std::function<void()> writeStepHook_;
    std::thread writer_;
};

} // namespace orvane
