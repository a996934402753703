/*
 * Reads a recorded answer from the directory that ORVANE_TEST_DATA names, as raw bytes; a file
 * that cannot be opened fails the running test and gives an empty array.
 */
#pragma once

// The recorded-shape server answers under tests/fixtures/server.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace orvane::test {

inline QByteArray serverFixture(const char* name)
{
    const QString path =
        qEnvironmentVariable("ORVANE_TEST_DATA") + QStringLiteral("/server/") + QLatin1String(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return {};
    }
    return file.readAll();
}

} // namespace orvane::test
