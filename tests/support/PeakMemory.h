#pragma once

#include <QFile>

namespace orvane::test {

// The process's peak resident memory (VmHWM), in bytes; -1 when it cannot be read.
inline qint64 peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// Starts the peak over from the memory resident now, so that a case measures its own peak and
// not one an earlier test of the process reached.
inline void resetPeakResident()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// The most a client cut off at an answer bound may grow by: the buffer the body is taken into
// grows by doubling up to about twice the bound, and Qt's network thread is held back to a
// piece or two in flight. An answer without end goes past this within a second.
inline constexpr qint64 answerPeakAllowed(qint64 bound)
{
    return 2 * bound + qint64(32) * 1024 * 1024;
}

// The growth of the peak while it lives: made before a case, read after it.
class PeakGrowth
{
public:
    PeakGrowth()
    {
        resetPeakResident();
        start_ = peakResidentBytes();
    }
    // Bytes the peak grew by; 0 when the peak cannot be read.
    qint64 bytes() const
    {
        const qint64 now = peakResidentBytes();
        return start_ > 0 && now > 0 ? now - start_ : 0;
    }

private:
    qint64 start_ = -1;
};

} // namespace orvane::test
