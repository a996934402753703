#pragma once

#include "core/net/NetworkUtility.h"
#include "iptv/M3UChannel.h"
#include "iptv/M3UParserError.h"

#include <QByteArrayView>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace orvane {

// Reads extended M3U playlists: each "#EXTINF" line paired with the address line after it.
// Holds no state; every operation may run on any thread, any number at once.
class M3UParser
{
public:
    M3UParser() = delete;

    // Larger playlists are refused while they download (M3UParserError::tooLarge).
    static constexpr qint64 maxPlaylistSize = qint64(256) * 1024 * 1024;
    // The most UTF-8 bytes kept of a name, group, logo, identifier or guide name (cut at a
    // character's start); a longer address leaves its channel out.
    static constexpr qsizetype maxFieldSize = 4 * 1024;

    // Downloads the playlist at an http(s) address (three attempts), then decodes and parses
    // it on the thread pool; resumes on the calling thread. Throws M3UParserError only.
    // The options may lower the size bound, never raise it.
    static QCoro::Task<QList<M3UChannel>> parsePlaylist(QString url);
    static QCoro::Task<QList<M3UChannel>> parsePlaylist(QString url, NetworkUtility::FetchOptions options);
    // A playlist's channels and the size of the body they were read from.
    struct ReadPlaylist
    {
        QList<M3UChannel> channels;
        qint64 bytes = 0;
    };
    // parsePlaylist() that also tells how much it read.
    static QCoro::Task<ReadPlaylist> readPlaylist(QString url, NetworkUtility::FetchOptions options);

    // A downloaded body: a UTF-8 byte-order mark is skipped; the charset the answer declared
    // is tried first, then UTF-8, ASCII, ISO Latin-1 and Windows-1252. A body none of them
    // reads whole (one broken byte in a UTF-8 list) is decoded line by line: a line that is
    // valid UTF-8 reads as UTF-8, another in the declared charset or else Windows-1252 (so
    // it stays one line). Names and groups lose their control characters (but tab); an
    // address holding one leaves its channel out. Throws M3UParserError.
    static QList<M3UChannel> parseBody(QByteArrayView body, QByteArrayView declaredCharset = {});
    // A whole playlist text, read as parseBody() reads it. Throws M3UParserError
    // (invalidFormat or emptyContent).
    static QList<M3UChannel> parseContent(const QString& text);
};

} // namespace orvane
