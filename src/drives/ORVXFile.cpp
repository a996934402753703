/*
 * Builds the ".." entry, works out a folder's parent and converts entries to and from JSON.
 * withParentEntry() joins the first two: parentFolderPath() decides whether the path is readable,
 * and its result becomes the path of the entry put in front.
 */
#include "drives/ORVXFile.h"

#include "model/ModelJson.h"

#include <QUrl>

namespace orvane {

ORVXFile ORVXFile::parentEntry(const QString& parentPath)
{
    return ORVXFile{
        .id = QString(),
        .name = QStringLiteral(".."),
        .path = parentPath,
        .size = -1,
        .type = ORVXFileType::Link,
    };
}

std::optional<QString> parentFolderPath(const QString& path)
{
    if (path.isEmpty() || path == QLatin1String("/"))
        return std::nullopt;
    // The whole text is the path: a folder whose name holds "?" or "#" keeps its parent.
    QUrl reference;
    reference.setPath(path, QUrl::TolerantMode);
    if (!reference.isValid())
        return std::nullopt;
    QString parent = reference.path(QUrl::FullyDecoded);
    // Without this, "/a/b/" would end in an empty segment and give "/a/b" instead of "/a".
    if (parent.endsWith(QLatin1Char('/')))
        parent.chop(1);
    const qsizetype slash = parent.lastIndexOf(QLatin1Char('/'));
    parent = slash < 0 ? QString() : parent.left(slash);
    // Doubled separators go too: "/a//b" is cut to "/a/" and then to "/a".
    while (parent.endsWith(QLatin1Char('/')))
        parent.chop(1);
    return parent.isEmpty() ? QStringLiteral("/") : parent;
}

QList<ORVXFile> withParentEntry(const QString& path, QList<ORVXFile> entries)
{
    if (path == QLatin1String("/"))
        return entries;
    const std::optional<QString> parent = parentFolderPath(path);
    // An unreadable path loses its entries too, not just the ".." entry.
    if (!parent)
        return {};
    entries.prepend(ORVXFile::parentEntry(*parent));
    return entries;
}

void to_json(nlohmann::ordered_json& json, const ORVXFile& file)
{
    json = nlohmann::ordered_json::object();
    json["id"] = modeljson::text(file.id);
    json["name"] = modeljson::text(file.name);
    json["path"] = modeljson::text(file.path);
    json["size"] = file.size;
    json["type"] = file.type;
}

void from_json(const nlohmann::ordered_json& json, ORVXFile& file)
{
    using namespace modeljson;
    expectObject(json, "ORVXFile");
    // The new value is complete before it is assigned, so an exception from a member leaves `file`
    // unchanged; on success `extra` and `ref` become empty.
    file = ORVXFile{
        .id = requiredMember(json, "id", readText),
        .name = requiredMember(json, "name", readText),
        .path = requiredMember(json, "path", readText),
        .size = requiredMember(json, "size", readInt64),
        .type = requiredMember(json, "type", readRecord<ORVXFileType>),
    };
}

} // namespace orvane
