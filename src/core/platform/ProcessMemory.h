#pragma once

#include <QString>

#include <optional>

namespace orvane {

// The process's resident memory and the machine's physical memory, in bytes.
struct ProcessMemory
{
    qint64 resident = 0;
    qint64 physical = 0;

    // Reads the resident pages from the kernel's statm text of the process and the number
    // of physical pages; nothing when either cannot be read.
    static std::optional<ProcessMemory> read(const QString& statmPath = QStringLiteral("/proc/self/statm"));
    // The resident size from a statm text ("size resident shared ..." in pages).
    static std::optional<qint64> residentBytes(const QByteArray& statm, qint64 pageSize);
};

} // namespace orvane
