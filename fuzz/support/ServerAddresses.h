#pragma once

#include <QString>

#include <array>

namespace orvane::fuzz {

// Server addresses as viewers type them: bare, with a base path and a final "/", IPv6. An
// input's choice byte picks one by its position, so the order is part of the saved inputs.
inline const std::array serverAddresses{QStringLiteral("http://192.168.1.20:8096"),
                                        QStringLiteral("https://media.example.org:8920/jellyfin/"),
                                        QStringLiteral("http://[fd00::5]:8096/base")};

} // namespace orvane::fuzz
