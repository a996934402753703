#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// What a server tells anyone who asks, before sign-in: here only its version ("10.9.0").
struct ServerPublicInfo
{
    std::optional<QString> version;
};

// "Version" may be missing or null; a present one of another type makes the record unreadable.
void from_json(const nlohmann::ordered_json& json, ServerPublicInfo& info);

} // namespace orvane
