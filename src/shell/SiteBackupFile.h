#pragma once

#include "model/AppBackupData.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane {

// The site backup as a file the viewer keeps: the backup record as JSON indented by two
// spaces, keys in field order, every "/" written as "\/" so that files made here read like
// the ones other installations write. A file chosen for a restore comes from outside, so
// reading it is strict and bounded: one unreadable part refuses the whole file.
class SiteBackupFile
{
public:
    // Larger files are refused unread: a real site list is a few kilobytes.
    static constexpr qint64 maxFileBytes = 8 * 1024 * 1024;

    struct Written
    {
        // The file's path when it was written; otherwise why not, for the viewer to read.
        std::optional<QString> path;
        QString error;
    };

    // "Orvane_backup_" + the time in UTC to the second + ".json".
    static QString fileName(const QDateTime& time);

    // The folder backups go to and are picked from: $XDG_DOCUMENTS_DIR when it names a folder
    // path, else the documents folder when it exists, else the home folder. Never the
    // temporary folder, which the system empties at boot.
    static QString folder();

    // Nothing when the record has no JSON form (a text that is not valid Unicode).
    static std::optional<QByteArray> encode(const AppBackupData& backup, QString* error = nullptr);

    // Writes the record as `fileName(time)` in `folder`, owner-only from its first byte. A file
    // of that name is replaced in one step; a symbolic link in its place is replaced too,
    // never followed.
    static Written write(const AppBackupData& backup, const QString& folder, const QDateTime& time);

    // Nothing (after a log line) when the file cannot be read, is larger than maxFileBytes, is
    // not JSON or is not a backup record ("sites" and every entry's "type" are required).
    static std::optional<AppBackupData> read(const QString& path);
};

} // namespace orvane
