#pragma once

#include <QByteArray>
#include <QHash>
#include <QSize>
#include <QString>

#include <mutex>
#include <optional>

namespace orvane::demo {

// The pictures of the library, drawn on first request in the asked size and kept in memory:
// a gradient in the item's own colours, its title and its number. Posters, backdrops and
// thumbnails are JPEG; logos are PNG with a transparent background.
class DemoPictures
{
public:
    enum class Kind
    {
        poster,   // 2:3-ish portrait, the primary picture of films, series, seasons, people
        wide,     // 16:9, episodes' and libraries' primary pictures, thumbnails
        backdrop, // 16:9, full HD
        logo,     // wide, transparent
        avatar,   // square, the user's picture
    };

    struct Request
    {
        Kind kind = Kind::poster;
        // What the picture shows.
        QString title;
        int number = 0;
        // Picks the colours.
        QString key;
        // The asked bounds and exact sizes; zero where the request named none.
        int maxWidth = 0;
        int maxHeight = 0;
        int width = 0;
        int height = 0;
        // JPEG quality, 1-100.
        int quality = 90;
    };

    struct Picture
    {
        QByteArray bytes;
        QByteArray mimeType;
    };

    // The size the server would serve: the native size fitted into the bounds, never larger.
    static QSize sizeFor(const Request& request);
    static QSize nativeSize(Kind kind);

    Picture picture(const Request& request);

private:
    static QByteArray draw(const Request& request, QSize size);

    std::mutex mutex_;
    QHash<QString, QByteArray> cache_;
};

} // namespace orvane::demo
