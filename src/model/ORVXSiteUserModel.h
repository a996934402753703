#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// The signed-in user of a session.
struct ORVXSiteUserModel
{
    std::optional<QString> id;
    std::optional<QString> username;
    // Read from records written by earlier versions but never written: passwords live in
    // the credential store (see keepLegacyPassword).
    std::optional<QString> password;
    std::optional<QString> siteId;
    // A copy of the session's token that travels with the user in backups.
    std::optional<QString> accessToken;
    // URL of the user's picture.
    std::optional<QString> avatar;

    // Equal when id and user name are equal; the other fields do not count.
    bool isEqual(const ORVXSiteUserModel& other) const
    {
        return id == other.id && username == other.username;
    }
    friend bool operator==(const ORVXSiteUserModel& a, const ORVXSiteUserModel& b) { return a.isEqual(b); }
};

void to_json(nlohmann::ordered_json& json, const ORVXSiteUserModel& user);
void from_json(const nlohmann::ordered_json& json, ORVXSiteUserModel& user);

} // namespace orvane
