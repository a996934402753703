/*
 * Holds the fixed facts of each drive kind as plain lookups without shared state; reading a kind
 * back from text runs through the same table that writes it.
 */
#include "drives/DriveType.h"

namespace orvane {

QString rawValue(DriveType type)
{
    switch (type) {
    case DriveType::oneDrive:
        return QStringLiteral("OneDrive");
    case DriveType::webdav:
        return QStringLiteral("WebDAV");
    case DriveType::alist:
        return QStringLiteral("Alist");
    }
    return {};
}

std::optional<DriveType> driveTypeFromRawValue(const QString& text)
{
    // Reverses rawValue() by trying each listed kind, so "WebDAV" matches at the second step. A
    // kind missing from allDriveTypes() could be written but not read back.
    for (DriveType type : allDriveTypes()) {
        if (rawValue(type) == text)
            return type;
    }
    return std::nullopt;
}

QList<DriveType> allDriveTypes()
{
    return {DriveType::oneDrive, DriveType::webdav, DriveType::alist};
}

QString symbolName(DriveType type)
{
    switch (type) {
    case DriveType::oneDrive:
        return QStringLiteral("icloud");
    case DriveType::webdav:
        return QStringLiteral("externaldrive");
    case DriveType::alist:
        return QStringLiteral("server.rack");
    }
    return {};
}

bool needsServerFields(DriveType type)
{
    // Any kind other than OneDrive answers true, including one added to the enum later.
    return type != DriveType::oneDrive;
}

QString serverPlaceholder(DriveType type)
{
    switch (type) {
    case DriveType::oneDrive:
        return {};
    case DriveType::webdav:
        return QStringLiteral("https://drive.example.com/webdav");
    case DriveType::alist:
        return QStringLiteral("https://alist.example.com");
    }
    return {};
}

} // namespace orvane
