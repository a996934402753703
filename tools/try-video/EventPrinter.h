/*
 * Logs each player event to Qt's info output as a name and its data, keeping nothing between
 * calls.
 */
#pragma once

#include "engine/ORVXVideoPlayerDelegate.h"

#include <QDebug>
#include <QStringList>

namespace orvane {

// Prints the engine's events, except the stream of positions, as they arrive.
class EventPrinter final : public ORVXVideoPlayerDelegate
{
public:
    void onPlayEvent(quint64 type, const QVariantMap& data) override
    {
        // Indexed by the event's numeric type, so the order must match the values of
        // PlayEventType.
        static const QStringList names = {QStringLiteral("progress"),  QStringLiteral("pause"),
                                          QStringLiteral("buffering"), QStringLiteral("duration"),
                                          QStringLiteral("ended"),     QStringLiteral("seekable ranges")};
        // A progress event without data still gets printed.
        if (type == quint64(PlayEventType::progress) && !data.isEmpty())
            return;
        // Types past the list print as numbers: 6 gives "6".
        qInfo().noquote() << names.value(int(type), QString::number(type)) << data;
    }
};

} // namespace orvane
