#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

namespace orvane {

// The state of the current browsing session. JSON: "currentURL", "title", "canGoBack",
// "canGoForward", all required.
struct WebSession
{
    QString currentURL;
    QString title;
    bool canGoBack = false;
    bool canGoForward = false;
};

void to_json(nlohmann::ordered_json& json, const WebSession& session);
void from_json(const nlohmann::ordered_json& json, WebSession& session);

} // namespace orvane
