/*
 * Computes the process's resident memory and the machine's physical memory in bytes, by
 * multiplying page counts by the page size. If either can't be determined, the whole reading is
 * nullopt.
 */
#include "core/platform/ProcessMemory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <unistd.h>

namespace orvane {

std::optional<qint64> ProcessMemory::residentBytes(const QByteArray& statm, qint64 pageSize)
{
    const QList<QByteArray> fields = statm.simplified().split(' ');
    if (fields.size() < 2 || pageSize <= 0)
        return std::nullopt;
    bool ok = false;
    // The second field counts resident pages: "5000 1200" with 4096-byte pages gives 4915200
    // bytes.
    const qint64 pages = fields.at(1).toLongLong(&ok);
    if (!ok || pages < 0)
        return std::nullopt;
    return pages * pageSize;
}

std::optional<ProcessMemory> ProcessMemory::read(const QString& statmPath)
{
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    const long physicalPages = ::sysconf(_SC_PHYS_PAGES);
    if (pageSize <= 0 || physicalPages <= 0)
        return std::nullopt;
    QFile statm(statmPath);
    if (!statm.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<qint64> resident = residentBytes(statm.readAll(), pageSize);
    if (!resident)
        return std::nullopt;
    // Widened before multiplying, so the product is computed in 64 bits.
    return ProcessMemory{*resident, qint64(physicalPages) * pageSize};
}

} // namespace orvane
