#pragma once

// Shared by the offscreen and the OpenGL render test programs.

#include "engine/FrameTextureItem.h"
#include "settings/VideoSettings.h"
#include "support/ScreenGrab.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>

#include <memory>

namespace orvane::test {

// The engine and render path as the settings store keeps them.
inline void storePlayerSettings(VideoPlayerType player, PlayerRenderBackend backend)
{
    VideoSettings::shared().setDefaultPlayer(player);
    VideoSettings::shared().setDefaultRenderBackend(backend);
}

inline std::unique_ptr<QQuickWindow> makeWindow(QSize size)
{
    auto window = std::make_unique<QQuickWindow>();
    window->setColor(Qt::black);
    window->resize(size);
    return window;
}

// Test machines have no sound device: libmpv engines made from now on read an mpv.conf
// that sends audio nowhere, so that playback still runs on the audio clock.
inline void useSilentAudioOutput()
{
    const QString dir = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mpv-test");
    QDir().mkpath(dir);
    QFile conf(dir + QStringLiteral("/mpv.conf"));
    if (conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
        conf.write("ao=null\n");
    VideoSettings::shared().setMpvConfPath(dir);
}

// Keeps a picture for people to look at, under the build folder's "screens".
inline void keepScreen(const QImage& image, const QString& name)
{
    saveScreen(image, name);
}

// testsrc2 shows six vertical bars, left to right: red, green, yellow, blue, magenta,
// cyan. Lines, a cross and small squares move over them, so each bar is looked at down
// two columns and counts when enough of one column shows the bar's colour. Answers the
// bars that were not found, empty when the picture is the clip's.
inline QStringList missingColourBars(const QImage& frame, const QRectF& video)
{
    struct Bar
    {
        const char* name;
        int r, g, b; // 1 = full, 0 = none
    };
    static constexpr Bar bars[] = {{"red", 1, 0, 0},  {"green", 0, 1, 0},   {"yellow", 1, 1, 0},
                                   {"blue", 0, 0, 1}, {"magenta", 1, 0, 1}, {"cyan", 0, 1, 1}};
    const auto matches = [](QColor colour, const Bar& bar) {
        const auto level = [](int value, int want) { return want ? value > 170 : value < 90; };
        return level(colour.red(), bar.r) && level(colour.green(), bar.g) && level(colour.blue(), bar.b);
    };
    const auto columnShows = [&](double column, const Bar& bar) {
        const int x = int(video.x() + video.width() * column);
        int seen = 0;
        int samples = 0;
        // Below the time code box in the top left corner.
        for (double y = 0.15; y < 0.99; y += 0.04, ++samples) {
            const int py = int(video.y() + video.height() * y);
            if (x >= 0 && x < frame.width() && py >= 0 && py < frame.height() &&
                matches(frame.pixelColor(x, py), bar))
                ++seen;
        }
        return seen * 2 >= samples;
    };
    QStringList missing;
    for (int i = 0; i < 6; ++i) {
        // Two columns per bar: the cross may stand on one of them.
        if (!columnShows((i + 0.3) / 6, bars[i]) && !columnShows((i + 0.7) / 6, bars[i]))
            missing << QString::fromLatin1(bars[i].name);
    }
    return missing;
}

// The clip's picture is upright when its dark red time code box is in the top left corner,
// above the red bar.
inline bool timeCodeBoxAtTopLeft(const QImage& frame, const QRectF& video)
{
    const auto at = [&](double x, double y) {
        return frame.pixelColor(int(video.x() + video.width() * x), int(video.y() + video.height() * y));
    };
    const QColor box = at(0.02, 0.085);
    const bool boxSeen = box.red() > 30 && box.red() < 120 && box.green() < 50 && box.blue() < 50;
    bool redBelow = false;
    for (const double y : {0.95, 0.9, 0.85}) {
        const QColor c = at(0.02, y);
        redBelow = redBelow || (c.red() > 170 && c.green() < 90 && c.blue() < 90);
    }
    return boxSeen && redBelow;
}

// True when nearly every pixel is black.
inline bool isBlack(const QImage& image)
{
    const QImage small = image.scaled(64, 36, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int lit = 0;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            const QColor c = small.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() > 60)
                ++lit;
        }
    }
    return lit < small.width() * small.height() / 50;
}

} // namespace orvane::test
