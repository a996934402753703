#include "core/storage/KeychainCredentialStore.h"

#include "core/platform/Log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>
#include <utility>

namespace orvane {

namespace {

// A job that did not finish in time may still call back later, so it is never deleted under
// its feet: it then deletes itself once it finishes.
struct JobDeleter
{
    void operator()(QKeychain::Job* job) const
    {
        if (job->autoDelete())
            return;
        job->deleteLater();
    }
};

template <typename JobType>
using JobPointer = std::unique_ptr<JobType, JobDeleter>;

template <typename JobType>
JobPointer<JobType> makeJob(const QString& service, const QString& key)
{
    JobPointer<JobType> job(new JobType(service));
    job->setAutoDelete(false);
    // Never let the library fall back to a plain-text settings file of its own.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// What a finished job answers; a job that did not finish (nullptr) answers failure.
bool written(const QKeychain::Job* job)
{
    if (!job)
        return false;
    if (job->error() != QKeychain::NoError) {
        ORV_LOG("put()",
                QStringLiteral("cannot store the secret of %1: %2").arg(job->key(), job->errorString()));
        return false;
    }
    return true;
}

std::optional<QString> secretOf(const QKeychain::Job* job)
{
    if (!job || job->error() == QKeychain::EntryNotFound)
        return std::nullopt;
    if (job->error() != QKeychain::NoError) {
        ORV_LOG("get()",
                QStringLiteral("cannot read the secret of %1: %2").arg(job->key(), job->errorString()));
        return std::nullopt;
    }
    return static_cast<const QKeychain::ReadPasswordJob*>(job)->textData();
}

bool removed(const QKeychain::Job* job)
{
    if (!job)
        return false;
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        ORV_LOG("remove()",
                QStringLiteral("cannot remove the secret of %1: %2").arg(job->key(), job->errorString()));
        return false;
    }
    return true;
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : service_(std::move(service))
{}

bool KeychainCredentialStore::secretServiceAvailable()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr)
        return false;
    return bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
}

bool KeychainCredentialStore::put(const QString& key, const QString& secret)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(service_, key);
    job->setTextData(secret);
    return written(run(*job) ? job.get() : nullptr);
}

std::optional<QString> KeychainCredentialStore::get(const QString& key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(service_, key);
    return secretOf(run(*job) ? job.get() : nullptr);
}

bool KeychainCredentialStore::remove(const QString& key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(service_, key);
    return removed(run(*job) ? job.get() : nullptr);
}

void KeychainCredentialStore::putAsync(const QString& key, const QString& secret, Done done)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(service_, key);
    job->setTextData(secret);
    start(job.release(), [done = std::move(done)](const QKeychain::Job* finished) {
        const bool ok = written(finished);
        if (done)
            done(ok);
    });
}

void KeychainCredentialStore::getAsync(const QString& key, Found found)
{
    start(makeJob<QKeychain::ReadPasswordJob>(service_, key).release(),
          [found = std::move(found)](const QKeychain::Job* finished) {
              std::optional<QString> secret = secretOf(finished);
              if (found)
                  found(std::move(secret));
          });
}

void KeychainCredentialStore::removeAsync(const QString& key, Done done)
{
    start(makeJob<QKeychain::DeletePasswordJob>(service_, key).release(),
          [done = std::move(done)](const QKeychain::Job* finished) {
              const bool ok = removed(finished);
              if (done)
                  done(ok);
          });
}

void KeychainCredentialStore::start(QKeychain::Job* job,
                                    std::function<void(const QKeychain::Job*)> finished) const
{
    // Whichever comes first, the job's end or the time limit, answers; a job that ends after
    // the limit only deletes itself. The answer always leaves through the event loop, so it
    // never reaches the caller inside its own call.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, answered, finished] {
        if (std::exchange(*answered, true)) {
            job->deleteLater();
            return;
        }
        QMetaObject::invokeMethod(
            job,
            [job, finished] {
                finished(job);
                job->deleteLater();
            },
            Qt::QueuedConnection);
    });
    QTimer::singleShot(timeout_, job, [job, answered, finished] {
        if (std::exchange(*answered, true))
            return;
        ORV_LOG("start()", QStringLiteral("the keyring did not answer for %1").arg(job->key()));
        finished(nullptr);
    });
    job->start();
}

bool KeychainCredentialStore::run(QKeychain::Job& job) const
{
    // Callers expect an answer at once, but keyring jobs only report back through the event
    // loop, so a local loop runs until this job finishes. Like any nested loop it delivers
    // other events meanwhile; the time limit keeps a keyring that never answers (for example
    // one waiting on an unlock prompt nobody sees) from stalling the caller for good.
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeout_, &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec();
    if (!finished) {
        ORV_LOG("run()", QStringLiteral("the keyring did not answer for %1").arg(job.key()));
        job.setAutoDelete(true);
        return false;
    }
    return true;
}

} // namespace orvane
