#pragma once

#include "drives/ORVXFileType.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <any>
#include <optional>

namespace orvane {

// One entry of a drive listing.
struct ORVXFile
{
    // The drive's own identifier of the entry ("" for the parent entry).
    QString id;
    QString name;
    // "/"-rooted; for a folder, what is passed back to listFiles().
    QString path;
    // -1 for the parent entry, 0 when the drive gives none.
    qint64 size = 0;
    ORVXFileType type = ORVXFileType::Unknown;
    // Provider data carried from the listing to link(); not part of the JSON form.
    std::any extra;
    std::any ref;

    // The ".." entry that opens `parentPath`.
    static ORVXFile parentEntry(const QString& parentPath);
};

// The parent folder of a listed path: the path read as a relative reference, its last
// segment removed, percent-escapes decoded and a trailing "/" dropped ("/" when nothing is
// left). Nothing for "/" itself and for a path that cannot be read (the empty text among
// them).
std::optional<QString> parentFolderPath(const QString& path);

// How every provider finishes a listing: the root's entries unchanged, any other folder's
// entries behind its ".." entry, and nothing at all for a path that cannot be read.
QList<ORVXFile> withParentEntry(const QString& path, QList<ORVXFile> entries);

// "id", "name", "path", "size" and "type"; `extra` and `ref` read back as none.
void to_json(nlohmann::ordered_json& json, const ORVXFile& file);
void from_json(const nlohmann::ordered_json& json, ORVXFile& file);

} // namespace orvane
