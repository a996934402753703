/*
 * Resolves a tag to a file or folder by searching the given folders in order, and hands back a
 * request holding the path found. An empty path is what marks failure, both in the request and in
 * the result passed to the completion.
 */
#include "core/platform/ORVXOnDemand.h"

#include "core/platform/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

namespace orvane {

namespace {

// A tag is one name inside a resource folder, never a way out of it.
bool isPlainName(const QString& tag)
{
    return !tag.isEmpty() && tag != QLatin1String(".") && tag != QLatin1String("..") &&
           !tag.contains(QLatin1Char('/')) && !tag.contains(QLatin1Char('\\')) && !tag.contains(QChar(0));
}

} // namespace

QStringList ORVXOnDemand::defaultResourceFolders()
{
    return {QStringLiteral(":/resources")};
}

std::shared_ptr<ORVXOnDemand::Request>
ORVXOnDemand::downloadResource(const QString& tag, Completion completion, const QStringList& folders)
{
    auto request = std::make_shared<Request>(tag);
    if (isPlainName(tag)) {
        for (const QString& folder : folders) {
            const QFileInfo candidate(QDir(folder).filePath(tag));
            // The first folder that has the tag wins; later ones are not searched.
            if (candidate.exists()) {
                request->path_ = candidate.filePath();
                break;
            }
        }
    }
    const bool available = request->isAccessing();
    if (!available) {
        ORVX_LOG(QStringLiteral("downloadResource:completion:"),
                 QStringLiteral("on-demand resource unavailable: ") + tag);
    }
    if (completion) {
        // Queued, so a caller on the application's thread gets its request back before the
        // completion runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [completion = std::move(completion), available] { completion(available); }, Qt::QueuedConnection);
    }
    return request;
}

} // namespace orvane
