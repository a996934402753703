#pragma once

#include <QMap>
#include <QString>

#include <optional>

namespace orvane {

// "orvane://play?source=…&option=…": a play request the app's own launch code builds for
// the libmpv engine, carrying separate video and audio sources (a JSON object with "video"
// and "audio") and generic play options (a JSON object). Text from outside (deep links,
// peers, files, typed input) that starts this way must be refused by whoever receives it.
class InternalPlayURL
{
public:
    static bool isInternal(const QString& text);

    // The query items of an internal URL (a later item replaces an earlier one of the same
    // name); nothing for any other text.
    static std::optional<InternalPlayURL> parse(const QString& text);

    QMap<QString, QString> items;
    QString source;                    // the "source" item, else the whole text
    std::optional<QString> optionText; // the "option" item

    // The items for a log line: source URLs without their query, option keys only.
    QString logDescription() const;
};

} // namespace orvane
