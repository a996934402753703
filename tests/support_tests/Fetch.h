/*
 * Sends a request and runs the event loop until its reply has finished, then copies the result out
 * and deletes the reply.
 */
#pragma once

#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace orvane::test {

// What a finished QNetworkReply carried, for assertions after the reply is gone.
struct Fetched
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Stays 0 when no HTTP status came, as after a refused or dropped connection.
    int status = 0;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
};

inline Fetched finish(QNetworkReply* started)
{
    const std::unique_ptr<QNetworkReply> reply(started);
    // A timeout fails the test but does not return here: what the reply holds so far is still
    // handed back.
    EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); })) << "no answer in time";
    return {reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            reply->readAll(), reply->rawHeaderPairs()};
}

inline Fetched fetch(QNetworkAccessManager& network, const QNetworkRequest& request,
                     const QByteArray& verb = "GET", const QByteArray& body = {})
{
    return finish(network.sendCustomRequest(request, verb, body));
}

} // namespace orvane::test
