#pragma once

#include "DemoJson.h"
#include "DemoLibrary.h"

#include <QString>

#include <optional>

namespace orvane::demo {

// A comment service for the library's series: the episode search finds every series whose
// name holds the keyword (one anime each, its episodes in season order), and each episode
// has a made-up stream of comments over its clip's length, in several colours, positions
// and scripts. The same library always gives the same answers.
class DemoComments
{
public:
    using Json = DemoJson::Json;

    explicit DemoComments(const DemoLibrary& library);

    Json search(const QString& keyword) const;
    // Nothing for an id that is no episode of the library.
    std::optional<Json> comments(qint64 episodeId) const;

private:
    const DemoLibrary& library_;
};

} // namespace orvane::demo
