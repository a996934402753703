#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QString>

namespace orvane::test {

// Keeps a picture in build/screens/ for people to look at; true when it was written.
// zlib's fastest level: the default level spends several times as long on a 1920x1080
// screen, once per grab in every interface test, for files only somewhat smaller.
inline bool saveScreen(const QImage& image, const QString& name)
{
    const QString folder = QStringLiteral(ORVANE_BINARY_DIR "/screens");
    QDir().mkpath(folder);
    constexpr int fastestPngQuality = 80; // Qt turns a PNG quality of 80 into zlib level 1
    return image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG", fastestPngQuality);
}

// Keeps a picture of what an interface test shows.
inline void grabScreen(QQuickWindow& window, const QString& name)
{
    const QImage image = window.grabWindow();
    ASSERT_FALSE(image.isNull());
    // A run on the OpenGL scene graph keeps its pictures beside the software ones.
    const QSGRendererInterface* renderer = window.rendererInterface();
    const bool openGL = renderer && renderer->graphicsApi() == QSGRendererInterface::OpenGL;
    EXPECT_TRUE(saveScreen(image, openGL ? name + QStringLiteral("-opengl") : name));
}

} // namespace orvane::test
