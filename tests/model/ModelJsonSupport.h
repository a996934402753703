#pragma once

// Reading and writing records the way their stores do: compact JSON text in, compact JSON
// text out, and the golden files under tests/fixtures/model.

#include "core/registry/JsonText.h"
#include "model/ModelJson.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace orvane::test {

inline std::string modelFixture(const char* name)
{
    const QString path =
        qEnvironmentVariable("ORVANE_TEST_DATA") + QStringLiteral("/model/") + QLatin1String(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return {};
    }
    return file.readAll().trimmed().toStdString();
}

template <typename T>
T decodeOrThrow(const std::string& text)
{
    T value;
    from_json(orvane::parseJson<OrderedJson>(text), value);
    return value;
}

template <typename T>
std::optional<T> decode(const std::string& text)
{
    try {
        return decodeOrThrow<T>(text);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

template <typename T>
std::string encode(const T& value)
{
    return modeljson::record(value).dump();
}

// The cache rows hold bare arrays of records.
template <typename T>
std::optional<QList<T>> decodeList(const std::string& text)
{
    try {
        return modeljson::readRecordList<T>(orvane::parseJson<OrderedJson>(text), "list");
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

template <typename T>
std::string encodeList(const QList<T>& list)
{
    return modeljson::recordList(list).dump();
}

} // namespace orvane::test
