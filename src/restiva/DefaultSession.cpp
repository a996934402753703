#include "restiva/DefaultSession.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

namespace orvane {

namespace {

struct SessionSlot;
void stopSessionThread(SessionSlot& s);

struct SessionSlot
{
    // A process that ends through exit() (Qt's own end when the display connection breaks)
    // never destroys the application object, so the routine below has not run: the thread
    // is stopped here, before the static objects it may still use go.
    ~SessionSlot() { stopSessionThread(*this); }

    QMutex mutex;
    std::shared_ptr<QNetworkAccessManager> session;
    std::unique_ptr<QThread> thread;
};

SessionSlot& slot()
{
    static SessionSlot instance;
    return instance;
}

// A QObject may only be deleted on its own thread while that thread runs its event loop.
void releaseSession(QNetworkAccessManager* session)
{
    QThread* owner = session->thread();
    if (owner == QThread::currentThread() || !owner->isRunning())
        delete session;
    else
        session->deleteLater();
}

// Runs as the application object goes: the session's own thread lets it go, then stops.
void stopSessionThread(SessionSlot& s)
{
    std::unique_ptr<QThread> thread;
    std::shared_ptr<QNetworkAccessManager> session;
    {
        QMutexLocker lock(&s.mutex);
        // Called on the session's own thread (an exit() there) it could neither hand the
        // session over nor wait for itself: both stay, and go with the process.
        if (s.thread && s.thread.get() == QThread::currentThread())
            return;
        thread = std::move(s.thread);
        session = std::move(s.session);
    }
    if (session && thread && thread->isRunning()) {
        // Executors still holding it let it go on their own: after the thread ended.
        QMetaObject::invokeMethod(
            session.get(), [held = std::move(session)]() mutable { held.reset(); },
            Qt::BlockingQueuedConnection);
    }
    if (thread) {
        thread->quit();
        thread->wait();
        // A holder that lets go of the session later asks its thread whether it still runs:
        // the finished thread object stays for that answer, for the rest of the process, held
        // here so that it is not taken for a leak.
        static QThread* finishedSessionThread = nullptr;
        finishedSessionThread = thread.release();
    }
}

} // namespace

std::shared_ptr<QNetworkAccessManager> defaultSession()
{
    SessionSlot& s = slot();
    QMutexLocker lock(&s.mutex);
    if (!s.session) {
        auto* session = new QNetworkAccessManager;
        session->setTransferTimeout(60'000);
        if (QCoreApplication::instance()) {
            s.thread = std::make_unique<QThread>();
            s.thread->setObjectName(QStringLiteral("http"));
            s.thread->start();
            session->moveToThread(s.thread.get());
            qAddPostRoutine([] { stopSessionThread(slot()); });
        }
        s.session = std::shared_ptr<QNetworkAccessManager>(session, releaseSession);
    }
    return s.session;
}

void runOnSessionThread(const std::shared_ptr<QNetworkAccessManager>& session, std::function<void()> work)
{
    QMetaObject::invokeMethod(session.get(), std::move(work), Qt::QueuedConnection);
}

} // namespace orvane
