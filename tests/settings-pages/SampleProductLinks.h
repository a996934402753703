/*
 * Builds a new ProductLinks value whose fields all differ, so an opened address shows which field
 * it came from. The web and mail addresses use the reserved .example ending and lead to no real
 * site. Tests pass the result to ProductInfo's setLinks before they run a support row.
 */
#pragma once

#include "settings-pages/ProductInfo.h"

namespace orvane::test {

// Product links as a build would give them, every one set.
inline ProductLinks sampleProductLinks()
{
    ProductLinks links;
    links.releaseNotes = QStringLiteral("https://orvane.example/releases");
    links.website = QStringLiteral("https://orvane.example/");
    links.repository = QStringLiteral("https://code.example/orvane");
    links.readme = QStringLiteral("https://code.example/orvane/README");
    links.privacy = QStringLiteral("https://code.example/orvane/PRIVACY");
    links.review = QStringLiteral("https://orvane.example/review");
    links.filingRegister = QStringLiteral("https://register.example/");
    links.feedbackMail = QStringLiteral("feedback@orvane.example");
    links.phone = QStringLiteral("000-0000");
    links.rightsHolder = QStringLiteral("The Orvane authors");
    links.rightsYears = QStringLiteral("2025-2026");
    return links;
}

} // namespace orvane::test
