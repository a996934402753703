#pragma once

#include <QString>

namespace orvane {

// The flag shown beside an audio or subtitle track for its language code. All forms of one
// language (three-letter codes in both spellings, two-letter codes, region and script tags,
// informal country codes) share one flag.
class LanguageFlagMapper
{
public:
    // Case and surrounding blanks do not matter. "no" answers U+1F232, not Norway's flag;
    // a code not in the table answers the globe U+1F30D.
    static QString flag(const QString& code);
};

} // namespace orvane
