#pragma once

#include "settings/OtherSettings.h"
#include "support/FixtureHttpServer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace orvane::test {

// Where the comment service answers an episode search.
inline const QByteArray episodeSearchPath = "/api/v2/search/episodes";

// A comment answer holding one scrolling white comment per (time, text), cids from 1.
inline QByteArray commentsAnswer(const QList<std::pair<QString, QString>>& comments)
{
    QByteArray body = "{\"count\":" + QByteArray::number(comments.size()) + ",\"comments\":[";
    for (qsizetype i = 0; i < comments.size(); ++i) {
        if (i > 0)
            body += ',';
        body += "{\"cid\":" + QByteArray::number(i + 1) + ",\"p\":\"" + comments[i].first.toUtf8() +
                ",1,16777215,u\",\"m\":\"" + comments[i].second.toUtf8() + "\"}";
    }
    return body + "]}";
}

inline HttpResponse jsonAnswer(QByteArray body, int status = 200)
{
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response.withHeader("Content-Type", "application/json");
}

// The fixture server as the configured comment service.
inline void useAsCommentService(const FixtureHttpServer& server)
{
    OtherSettings::shared().setDanmakuBaseAddress(server.url().toString());
}

} // namespace orvane::test
