#include "shell/SiteBackupFile.h"

#include "core/platform/Log.h"
#include "core/registry/JsonBridge.h"
#include "core/registry/JsonErrorText.h"
#include "core/registry/JsonText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

namespace orvane {

QString SiteBackupFile::fileName(const QDateTime& time)
{
    return QStringLiteral("Orvane_backup_") +
           time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")) + QStringLiteral(".json");
}

QString SiteBackupFile::folder()
{
    const QString named = qEnvironmentVariable("XDG_DOCUMENTS_DIR");
    if (!named.isEmpty() && QDir::isAbsolutePath(named))
        return QDir::cleanPath(named);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

std::optional<QByteArray> SiteBackupFile::encode(const AppBackupData& backup, QString* error)
{
    std::string text;
    try {
        const nlohmann::ordered_json json = backup;
        text = dumpJson(json, 2);
    } catch (const std::exception& failure) {
        if (error)
            *error = jsonErrorText(failure);
        return std::nullopt;
    }
    // "/" appears only inside strings in JSON text, so escaping every one keeps the text valid.
    QByteArray data;
    data.reserve(qsizetype(text.size()) + 64);
    for (const char c : text) {
        if (c == '/')
            data.append("\\/");
        else
            data.append(c);
    }
    return data;
}

SiteBackupFile::Written SiteBackupFile::write(const AppBackupData& backup, const QString& folder,
                                              const QDateTime& time)
{
    QString error;
    const std::optional<QByteArray> data = encode(backup, &error);
    if (!data)
        return {std::nullopt, error};

    const QString path = QDir(folder).filePath(fileName(time));
    // The saving file would write through a link to wherever it points; the link itself is
    // what gets replaced.
    if (QFileInfo(path).isSymLink()) {
        QFile link(path);
        if (!link.remove())
            return {std::nullopt, link.errorString()};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {std::nullopt, file.errorString()};
    // The record holds access tokens: nobody else may read a single byte of it.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return {std::nullopt, reason};
    }
    if (file.write(*data) != data->size() || !file.commit())
        return {std::nullopt, file.errorString()};
    return {path, {}};
}

std::optional<AppBackupData> SiteBackupFile::read(const QString& path)
{
    const QString function = QStringLiteral("read(_:)");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ORV_LOG(function, QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    // The size is asked first and the read is bounded too: a file may grow, or report no size.
    QByteArray data;
    if (file.size() <= maxFileBytes)
        data = file.read(maxFileBytes + 1);
    if (file.size() > maxFileBytes || data.size() > maxFileBytes) {
        ORV_LOG(function, QStringLiteral("%1 is larger than a backup can be").arg(path));
        return std::nullopt;
    }
    return parse<AppBackupData>(data);
}

} // namespace orvane
