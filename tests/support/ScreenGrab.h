#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QString>

namespace orvane::test {

// Keeps a picture of what an interface test shows in build/screens/, for people to look at.
inline void grabScreen(QQuickWindow& window, const QString& name)
{
    const QString folder = QStringLiteral(ORVANE_BINARY_DIR "/screens");
    QDir().mkpath(folder);
    const QImage image = window.grabWindow();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

} // namespace orvane::test
