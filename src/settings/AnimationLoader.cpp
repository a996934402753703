/*
 * Resolves bundled names directly and local files or web addresses through coroutines that end in
 * the same document check. The file and address paths first look in checked_, then have the pool
 * parse the document, and remember the source only when it passed. An address is also downloaded
 * under size and time limits, and its body is written to the cache folder before a local address
 * is returned. Since the loader may be destroyed during a wait, both coroutines hold a QPointer to
 * it.
 */
#include "settings/AnimationLoader.h"

#include "core/net/ReplyGuard.h"
#include "core/storage/AppPaths.h"
#include "settings/AppearancesSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QSaveFile>
#include <QThreadPool>

#include <memory>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>

namespace orvane {

namespace {

// Reads at most `maximumBytes` of a file and checks it; nothing when it is unreadable, too
// large or no animation.
bool fileHoldsAnimation(const QString& path)
{
    QFile file(path);
    // The size is tested first so that a file over the limit is refused whole, not cut off and
    // parsed. The bound on read() still holds if the file grows in between.
    if (!file.open(QIODevice::ReadOnly) || file.size() > AnimationLoader::maximumBytes)
        return false;
    return AnimationLoader::isAnimationDocument(file.read(AnimationLoader::maximumBytes));
}

// Runs `check` on the thread pool; the future holds its answer.
template <typename Check>
QFuture<bool> checkInPool(Check check)
{
    // QPromise can only be moved; the shared pointer lets the task be copied and keeps the promise
    // alive until the pool has run it.
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, check = std::move(check)]() mutable {
        promise->addResult(check());
        promise->finish();
    });
    return future;
}

} // namespace

AnimationLoader::AnimationLoader(QString resourceFolder, QString cacheFolder, QObject* parent)
    : QObject(parent)
    , resourceFolder_(std::move(resourceFolder))
    , cacheFolder_(std::move(cacheFolder))
    , network_(new QNetworkAccessManager(this))
{}

AnimationLoader::~AnimationLoader() = default;

AnimationLoader& AnimationLoader::shared()
{
    // Made on first use and never deleted, so no destructor runs at exit after the application
    // object has gone.
    static AnimationLoader* loader =
        new AnimationLoader(AppearancesSettings::defaultResourceFolder(), defaultCacheFolder());
    return *loader;
}

QString AnimationLoader::defaultCacheFolder()
{
    return paths::cacheDir() + QStringLiteral("/animations");
}

bool AnimationLoader::isAnimationDocument(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject root = document.object();
    // A missing key gives an undefined value, which is no number, so absence and a wrong type fail
    // alike.
    for (const char* key : {"fr", "ip", "op", "w", "h"}) {
        if (!root.value(QLatin1String(key)).isDouble())
            return false;
    }
    // The out point must lie strictly after the in point: "ip" 0 with "op" 60 passes, 60 with 60
    // does not.
    return root.value(QLatin1String("v")).isString() && root.value(QLatin1String("layers")).isArray() &&
           root.value(QLatin1String("op")).toDouble() > root.value(QLatin1String("ip")).toDouble();
}

AnimationLoader::Result AnimationLoader::builtin(const QString& name) const
{
    // A name is one file of the bundle, never a path out of it.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.startsWith('.'))
        return {{}, AnimationError::FileNotFound};
    const QString path = resourceFolder_ + QLatin1Char('/') + name + QStringLiteral(".json");
    if (!QFileInfo(path).isFile())
        return {{}, AnimationError::FileNotFound};
    // A resource path needs the qrc scheme to be a URL: ":/resources/a.json" becomes
    // "qrc:/resources/a.json".
    return {path.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + path)
                                              : QUrl::fromLocalFile(path),
            {}};
}

QUrl AnimationLoader::fallback() const
{
    return builtin(QString::fromLatin1(fallbackName)).source;
}

QCoro::Task<AnimationLoader::Result> AnimationLoader::file(QString path)
{
    // Only plain values live across the wait below.
    const QString absolute =
        path.isEmpty() || !QFileInfo(path).isFile() ? QString() : QFileInfo(path).absoluteFilePath();
    if (absolute.isEmpty())
        co_return Result{{}, AnimationError::FileNotFound};
    const QString key = QStringLiteral("file:") + absolute;
    // The file's existence was tested just above, so a remembered file that has since been deleted
    // still gives FileNotFound. Its contents are not checked a second time.
    const QUrl known = checked_.value(key);
    if (!known.isEmpty())
        co_return Result{known, {}};
    QPointer<AnimationLoader> self(this);
    QFuture<bool> checking = checkInPool([absolute] { return fileHoldsAnimation(absolute); });
    const bool valid = co_await checking;
    if (!valid)
        co_return Result{{}, AnimationError::InvalidFormat};
    const QUrl source = QUrl::fromLocalFile(absolute);
    // The answer no longer needs the loader; when it has gone, only the remembering is skipped.
    if (self)
        self->checked_.insert(key, source);
    co_return Result{source, {}};
}

QCoro::Task<AnimationLoader::Result> AnimationLoader::url(QString text, QPointer<QObject> owner)
{
    // Strict mode refuses malformed text that the tolerant parser would repair.
    const QUrl address(text.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (text.trimmed().isEmpty() || !address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        co_return Result{{}, AnimationError::InvalidURL};
    // The prefix keeps addresses and file paths apart in the one map.
    const QString key = QStringLiteral("url:") + address.toString(QUrl::FullyEncoded);
    const QUrl known = checked_.value(key);
    if (!known.isEmpty())
        co_return Result{known, {}};

    QNetworkRequest request(address);
    // This timeout limits silence between data; the deadline in the limits below covers a transfer
    // that keeps trickling.
    request.setTransferTimeout(transferTimeoutMs_);
    const net::ReplyLimits limits{.maxBytes = maximumBytes, .deadline = wholeTransferLimit};
    net::boundDecompression(request, limits, net::ReplyGuard::Body::leftInReply);
    QNetworkReply* reply = network_->get(request);
    // The reply goes with this loader; the view that asked may go first and end the transfer.
    const auto* guard = new net::ReplyGuard(reply, limits, net::ReplyGuard::Body::leftInReply, reply);
    // An aborted reply still finishes, so the wait below resumes and the caller gets NetworkError.
    if (owner)
        connect(owner, &QObject::destroyed, reply, &QNetworkReply::abort);
    QPointer<AnimationLoader> self(this);
    co_await reply;
    // Deletion waits for the event loop, so the error, the verdict and the body must all be read
    // before the next co_await.
    reply->deleteLater();
    const bool failed =
        reply->error() != QNetworkReply::NoError || guard->verdict() != net::ReplyGuard::Verdict::none;
    const QByteArray body = failed ? QByteArray() : reply->readAll();
    if (failed || body.size() > maximumBytes)
        co_return Result{{}, AnimationError::NetworkError};

    QFuture<bool> checking = checkInPool([body] { return isAnimationDocument(body); });
    const bool valid = co_await checking;
    if (!valid)
        co_return Result{{}, AnimationError::InvalidFormat};
    // Without the loader there is no cache folder to write to, so even a valid body is answered
    // with an error.
    if (!self)
        co_return Result{{}, AnimationError::NetworkError};

    // Stored under a hash of the address, never under the address itself.
    QDir().mkpath(self->cacheFolder_);
    // The hex digest is 64 characters long and holds no separators, so any address makes a usable
    // file name.
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
    // QSaveFile puts the file in place only on commit(); an early return leaves an earlier
    // download of the same address as it was.
    QSaveFile cached(self->cacheFolder_ + QLatin1Char('/') + name + QStringLiteral(".json"));
    if (!cached.open(QIODevice::WriteOnly) || !cached.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        cached.write(body) != body.size() || !cached.commit())
        co_return Result{{}, AnimationError::NetworkError};
    const QUrl source = QUrl::fromLocalFile(cached.fileName());
    // Remembered only after the commit, so the entry refers to a completely written file. The map
    // starts empty in each run, so a later run downloads the address again.
    self->checked_.insert(key, source);
    co_return Result{source, {}};
}

} // namespace orvane

#include "moc_AnimationLoader.cpp"
