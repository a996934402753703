#include "restiva/DefaultSession.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

namespace orvane {

namespace {

QMutex& sessionMutex()
{
    static QMutex mutex;
    return mutex;
}

std::shared_ptr<QNetworkAccessManager>& sessionSlot()
{
    static std::shared_ptr<QNetworkAccessManager> session;
    return session;
}

} // namespace

std::shared_ptr<QNetworkAccessManager> defaultSession()
{
    QMutexLocker lock(&sessionMutex());
    auto& session = sessionSlot();
    if (!session) {
        session = std::make_shared<QNetworkAccessManager>();
        session->setTransferTimeout(60'000);
        if (QCoreApplication* app = QCoreApplication::instance()) {
            session->moveToThread(app->thread());
            // Let the session go while Qt can still tear it down cleanly.
            qAddPostRoutine([] {
                QMutexLocker lock(&sessionMutex());
                sessionSlot().reset();
            });
        }
    }
    return session;
}

} // namespace orvane
