#pragma once

#include "server/qml/HeldGate.h"

#include "drives/ORVXFileProvider.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvane::test {

// A drive that answers from a table: the entries of each folder, one link for every file and
// the headers of that link. A folder whose gate is held answers when the test opens it.
class FakeProvider : public ORVXFileProvider
{
public:
    QHash<QString, QList<ORVXFile>> folders;
    // Folders that fail, and why.
    QHash<QString, DriveFailure> failures;
    // Folders listed only in part.
    QHash<QString, DriveListExtent> extents;
    QHash<QString, std::shared_ptr<HeldGate>> gates;
    std::optional<QString> linkAnswer;
    QMap<QByteArray, QByteArray> headers;
    // What was asked, in order.
    QStringList listed;
    QStringList linked;

    QCoro::Task<DriveListing> listFolder(QString path) override
    {
        listed.append(path);
        if (const std::shared_ptr<HeldGate> gate = gates.value(path)) {
            auto pass = gate->pass();
            co_await std::move(pass);
        }
        if (failures.contains(path))
            co_return DriveListing::failed(path, failures.value(path));
        co_return DriveListing{.files = folders.value(path),
                               .extent = extents.value(path, DriveListExtent::whole)};
    }

    QCoro::Task<std::optional<QString>> link(ORVXFile file) override
    {
        linked.append(file.path);
        co_return std::optional<QString>(linkAnswer);
    }

    QMap<QByteArray, QByteArray> playHeaders(const ORVXFile&, const QString&) const override
    {
        return headers;
    }
};

inline ORVXFile entry(const QString& name, const QString& path, ORVXFileType type, qint64 size = 0)
{
    ORVXFile file;
    file.id = path;
    file.name = name;
    file.path = path;
    file.type = type;
    file.size = size;
    return file;
}

} // namespace orvane::test
