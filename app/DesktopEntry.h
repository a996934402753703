#pragma once

#include "shell/AppDelegate.h"
#include "shell/SingleInstance.h"

#include <QStringList>

#include <memory>

class QQuickWindow;

namespace orvane {

// How the desktop reaches the app: `orvane [link]` (the desktop file's handler of "orvane"
// links). The first start keeps running and resolves its link once its window shows; a later
// start hands its link, or with none a request to show the window, to the running one.
class DesktopEntry
{
public:
    explicit DesktopEntry(const QStringList& arguments,
                          const QString& socketPath = SingleInstance::defaultSocketPath());

    // The link given on the command line, or the empty text.
    static QString linkArgument(const QStringList& arguments);

    // NoneRunning when this start is the running app. Otherwise another instance runs and the
    // process should end: with status 0 when it took this start's request (Taken), with 1
    // when it closed without taking it (NotTaken; a line says so).
    SingleInstance::Delivery claim();

    // Once the main window shows: lifecycle, external screens, links from later starts, and
    // this start's own link.
    void start(QQuickWindow* mainWindow);

    AppDelegate& delegate() { return delegate_; }

private:
    void raise() const;

    QString link_;
    SingleInstance instance_;
    AppDelegate delegate_;
    QQuickWindow* mainWindow_ = nullptr;
};

} // namespace orvane
