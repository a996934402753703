#pragma once

#include <QByteArray>
#include <QtEndian>

#include <array>

namespace orvane::test {

// `bytes` in the gzip format a server sends under "Content-Encoding: gzip": Qt's zlib stream
// without its own header and check, framed by gzip's header and its CRC-32 and length.
inline QByteArray gzipped(const QByteArray& bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    crc ^= 0xFFFFFFFFu;

    // qCompress: a 4-byte length, zlib's 2-byte header, the deflate stream, a 4-byte Adler-32.
    const QByteArray zlib = qCompress(bytes, 9);
    QByteArray gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff", 10);
    gzip += zlib.mid(6, zlib.size() - 10);
    char trailer[8];
    qToLittleEndian<quint32>(crc, trailer);
    qToLittleEndian<quint32>(quint32(bytes.size()), trailer + 4);
    gzip.append(trailer, 8);
    return gzip;
}

} // namespace orvane::test
