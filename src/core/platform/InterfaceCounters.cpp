#include "core/platform/InterfaceCounters.h"

#include <QFile>

namespace orvane {

namespace {

// Per interface: 8 receive columns, then 8 transmit columns; bytes come first in each half.
constexpr int counterColumns = 16;
constexpr int receivedBytesColumn = 0;
constexpr int sentBytesColumn = 8;

} // namespace

std::optional<QList<InterfaceCounters>> parseInterfaceCounters(const QByteArray& text)
{
    const QList<QByteArray> lines = text.split('\n');
    // Two header lines name the columns; without them this is not the listing we know.
    if (lines.size() < 2 || !lines.at(0).contains('|') || !lines.at(1).contains('|'))
        return std::nullopt;

    QList<InterfaceCounters> interfaces;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QList<QByteArray> columns = line.mid(colon + 1).simplified().split(' ');
        if (columns.size() < counterColumns)
            continue;
        bool receivedOk = false;
        bool sentOk = false;
        InterfaceCounters counters;
        counters.name = QString::fromUtf8(line.left(colon).trimmed());
        counters.receivedBytes = columns.at(receivedBytesColumn).toULongLong(&receivedOk);
        counters.sentBytes = columns.at(sentBytesColumn).toULongLong(&sentOk);
        if (receivedOk && sentOk && !counters.name.isEmpty())
            interfaces.append(counters);
    }
    return interfaces;
}

std::optional<QList<InterfaceCounters>> readInterfaceCounters(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Files under /proc report no size; readAll() reads until the end anyway.
    return parseInterfaceCounters(file.readAll());
}

} // namespace orvane
