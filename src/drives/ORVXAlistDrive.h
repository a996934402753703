#pragma once

#include "drives/Drive.h"

#include <nlohmann/json_fwd.hpp>

namespace orvane {

// What an Alist server needs: its address, the sign-in and the token the sign-in gave.
struct ORVXAlistDriveAuth
{
    QString server;
    QString username;
    QString password;
    QString token;

    bool operator==(const ORVXAlistDriveAuth&) const = default;
};

// All four members are required.
void to_json(nlohmann::ordered_json& json, const ORVXAlistDriveAuth& auth);
void from_json(const nlohmann::ordered_json& json, ORVXAlistDriveAuth& auth);

// An Alist server.
class ORVXAlistDrive : public Drive
{
public:
    explicit ORVXAlistDrive(ORVXAlistDriveAuth auth);
    // "auth" with "server" and "username"; its "password" and "token" may be absent.
    explicit ORVXAlistDrive(const Json& json);

    ORVXAlistDriveAuth auth;

    void encode(Json& json, Secrets secrets) const override;
    Json secrets() const override;
    void setSecrets(const Json& secrets) override;
};

} // namespace orvane
