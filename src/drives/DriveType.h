#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// The kinds of drive the add-drive dialog offers, in the order its tiles show them. The raw
// value is the tile's name and the remark of a drive whose remark is left empty.
enum class DriveType
{
    oneDrive,
    webdav,
    alist,
};

QString rawValue(DriveType type);
// Nothing for any text but the three raw values (compared exactly).
std::optional<DriveType> driveTypeFromRawValue(const QString& text);
QList<DriveType> allDriveTypes();

// The tile's symbol.
QString symbolName(DriveType type);
// Whether the dialog asks for a server address, a user name and a password.
bool needsServerFields(DriveType type);
// The example server address shown while the address field is empty ("" for OneDrive).
QString serverPlaceholder(DriveType type);

} // namespace orvane
