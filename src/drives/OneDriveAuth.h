#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <functional>

namespace orvane {

// The tokens of one signed-in OneDrive account. Kept in its drive record and updated in
// place by a token refresh. The two tokens are secrets: the stored drive list leaves them
// to the credential store.
struct OneDriveAuth
{
    QString refresh_token;
    QString scope;
    qint64 ext_expires_in = 0;
    QString token_type;
    qint64 expires_in = 0;
    QString access_token;
    // Whole seconds since 1970-01-01 UTC at which the access token runs out.
    qint64 expires_at = 0;

    using Clock = std::function<QDateTime()>;
    // The moment a token reply handled now runs out: now in fractional seconds plus its
    // lifetime, truncated toward zero.
    static qint64 expiresAt(qint64 expiresIn, const Clock& now = &QDateTime::currentDateTimeUtc);

    bool operator==(const OneDriveAuth&) const = default;
};

// All seven members are required when reading.
void to_json(nlohmann::ordered_json& json, const OneDriveAuth& auth);
void from_json(const nlohmann::ordered_json& json, OneDriveAuth& auth);

} // namespace orvane
