#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane {

// A map of typed values (bool, integer, double, text, bytes, date, array, dictionary)
// kept in one JSON file. Each value carries its type so that it reads back exactly as
// written. Saving writes a temporary file and renames it over the old one, so a write
// that is interrupted leaves the previous file intact. The file is owner-only: preferences
// and cloud records can say more about the user than anyone else should read.
class TypedValueFile
{
public:
    explicit TypedValueFile(QString path);

    const QString& path() const { return path_; }

    // The stored map; an empty map when the file is missing. A file that cannot be read
    // is moved aside (".corrupt", or ".corrupt.N" when that name is taken) so the next save
    // does not destroy it silently.
    QVariantMap load() const;
    bool save(const QVariantMap& values) const;

    // Whether a value can be stored (and so read back with the same type).
    static bool isStorable(const QVariant& value);

    // For tests: stop every save just before the rename, as a crash would.
    static void setInterruptBeforeRenameForTesting(bool interrupt);

private:
    QString path_;
};

} // namespace orvane
