#pragma once

#include "downloads/Aria2Api.h"
#include "support/FixtureHttpServer.h"
#include "support/LoadScale.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <mutex>

namespace orvane::test {

// A file of tests/fixtures/aria2.
inline QByteArray aria2Fixture(const QString& name)
{
    QFile file(qEnvironmentVariable("ORVANE_TEST_DATA") + QStringLiteral("/aria2/") + name);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name.toStdString();
    return file.readAll();
}

inline nlohmann::json requestJson(const HttpRequest& request)
{
    return nlohmann::json::parse(request.body.toStdString(), nullptr, false);
}

// The client's time limits of an idle machine, stretched with the load: on a busy one a fixture
// that makes megabytes of answer may take longer than the no-data limit to send its first byte.
inline Aria2Api::Timeouts stretchedTimeouts()
{
    const Aria2Api::Timeouts idle;
    return {.request = scaled(idle.request), .resource = scaled(idle.resource)};
}

// A 200 JSON-RPC answer carrying `result` (JSON text), as aria2c words it.
inline HttpResponse aria2Answer(const QByteArray& result, const QByteArray& id = "1")
{
    return HttpResponse::json(R"({"id":")" + id + R"(","jsonrpc":"2.0","result":)" + result + "}")
        .withHeader("Content-Type", "application/json-rpc");
}

// A fixture daemon at /jsonrpc answering by JSON-RPC method; unscripted methods get an
// empty list. Handlers run on the server's threads.
class ScriptedDaemon
{
public:
    using Answer = std::function<HttpResponse(const nlohmann::json& request)>;

    ScriptedDaemon()
    {
        server.on("POST", "/jsonrpc", [this](const HttpRequest& request) {
            const nlohmann::json body = requestJson(request);
            const std::string method =
                body.is_object() && body.contains("method") && body["method"].is_string()
                    ? body["method"].get<std::string>()
                    : std::string();
            Answer answer;
            {
                const std::lock_guard lock(mutex_);
                answer = answers_.value(QString::fromStdString(method));
            }
            return answer ? answer(body) : aria2Answer("[]");
        });
    }

    void on(const QString& method, Answer answer)
    {
        const std::lock_guard lock(mutex_);
        answers_.insert(method, std::move(answer));
    }
    void on(const QString& method, HttpResponse response)
    {
        on(method, [response](const nlohmann::json&) { return response; });
    }

    QString endpoint() const { return server.url(QStringLiteral("/jsonrpc")).toString(); }

private:
    std::mutex mutex_;
    QMap<QString, Answer> answers_;

public:
    // Last, so that it stops (and its threads with it) before the answers go.
    FixtureHttpServer server;
};

} // namespace orvane::test
