#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The remote's Menu and Play/Pause buttons, as the root window hands them over. Each press
// is logged, also when nothing receives it. GUI thread only.
class RemoteCommands : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The current navigator goes back: one page, or out to the desktop from a root page.
    Q_INVOKABLE static void exitCommand();
    // Play/pause to the registered remote-control receiver (the player page on show).
    Q_INVOKABLE static void playPauseCommand();
};

} // namespace orvane
