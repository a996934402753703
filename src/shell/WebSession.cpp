/*
 * Maps the browsing session to a JSON object and back, its flags stored as plain booleans and
 * every key needed on reading.
 */
#include "shell/WebSession.h"

#include "shell/WebJson.h"

namespace orvane {

void to_json(nlohmann::ordered_json& json, const WebSession& session)
{
    json = nlohmann::ordered_json::object();
    json["currentURL"] = session.currentURL.toStdString();
    json["title"] = session.title.toStdString();
    json["canGoBack"] = session.canGoBack;
    json["canGoForward"] = session.canGoForward;
}

void from_json(const nlohmann::ordered_json& json, WebSession& session)
{
    webjson::expectObject(json, "WebSession");
    WebSession read;
    read.currentURL = webjson::readText(json, "currentURL");
    read.title = webjson::readText(json, "title");
    read.canGoBack = webjson::readBool(json, "canGoBack");
    read.canGoForward = webjson::readBool(json, "canGoForward");
    // Assigned last, so a session missing, say, "canGoForward" throws without half-changing the
    // caller's.
    session = std::move(read);
}

} // namespace orvane
