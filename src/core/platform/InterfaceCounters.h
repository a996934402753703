#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// The byte counters of one network interface since it came up.
struct InterfaceCounters
{
    QString name;
    quint64 receivedBytes = 0;
    quint64 sentBytes = 0;

    friend bool operator==(const InterfaceCounters&, const InterfaceCounters&) = default;
};

// The interfaces listed in the kernel's /proc/net/dev text; nothing when the text is not
// such a listing. Malformed interface lines are left out.
std::optional<QList<InterfaceCounters>> parseInterfaceCounters(const QByteArray& text);

// Reads and parses the listing; nothing when it cannot be read.
std::optional<QList<InterfaceCounters>>
readInterfaceCounters(const QString& path = QStringLiteral("/proc/net/dev"));

} // namespace orvane
