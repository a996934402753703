#pragma once

#include "drives/Drive.h"

namespace orvane {

// A WebDAV share reached with Basic authentication.
class WebDAV : public Drive
{
public:
    WebDAV(QString serverUrl, QString username, QString password);
    // "serverUrl" and "username" are required; "password" may be absent (stored apart).
    explicit WebDAV(const Json& json);

    // As entered.
    QString serverUrl;
    // "" for none.
    QString username;
    QString password;

    void encode(Json& json, Secrets secrets) const override;
    Json secrets() const override;
    void setSecrets(const Json& secrets) override;
};

} // namespace orvane
