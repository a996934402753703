#pragma once

#include "drives/Drive.h"
#include "drives/OneDriveAuth.h"

namespace orvane {

// A OneDrive account.
class OneDrive : public Drive
{
public:
    explicit OneDrive(OneDriveAuth auth);
    // "auth" with every member of the token record but the two tokens, which may be absent.
    explicit OneDrive(const Json& json);

    OneDriveAuth auth;

    void encode(Json& json, Secrets secrets) const override;
    Json secrets() const override;
    void setSecrets(const Json& secrets) override;
};

} // namespace orvane
