#pragma once

#include "model/ORVXEmbyEndpointModel.h"
#include "model/ORVXEmbyUserEntityModel.h"
#include "model/ORVXSiteLineModel.h"
#include "model/ORVXSiteModel.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <type_traits>

namespace orvane {

// A server's answer to a sign-in. The client sets `server` from the address the viewer
// typed and keeps the session of model().
struct ORVXEmbySiteModel
{
    std::optional<QString> type;
    std::optional<QString> accessToken;
    std::optional<QString> serverId;
    std::optional<ORVXEmbyUserEntityModel> user;
    std::optional<ORVXEmbyEndpointModel> server;
    std::optional<QList<ORVXSiteLineModel>> endpoints;

    // The session: type, token, server id, the user (present even when the answer names
    // none) and `server`, which is also the session's only address. The answer's own
    // address lines are not carried over.
    ORVXSiteModel model() const;
};

// The fast reader of an answer holding a sign-in (see AnswerJson.h): the record, or nothing
// when the tree reader has to decide.
std::optional<ORVXEmbySiteModel> readAnswer(const QByteArray& body, std::type_identity<ORVXEmbySiteModel>);

void to_json(nlohmann::ordered_json& json, const ORVXEmbySiteModel& answer);
void from_json(const nlohmann::ordered_json& json, ORVXEmbySiteModel& answer);

} // namespace orvane
