#include "downloads/Aria2Api.h"

#include "core/net/CancellationError.h"
#include "core/net/NetworkReplies.h"
#include "core/net/ReplyGuard.h"
#include "core/net/URLError.h"
#include "core/net/WebURL.h"
#include "core/platform/DomainError.h"
#include "core/platform/Log.h"
#include "core/registry/Uuid.h"
#include "downloads/Aria2ClientError.h"
#include "downloads/Aria2Request.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace orvane {

namespace {

// What the pool gives back: exceptions other than QException do not cross a QFuture.
template <class T>
struct Decoded
{
    std::optional<T> value;
    std::exception_ptr error;
};

template <class T>
Decoded<T> decodeOnPool(int status, const QByteArray& body, std::optional<qsizetype> maxItems)
{
    Decoded<T> decoded;
    try {
        decoded.value = aria2Result<T>(status, body, maxItems);
    } catch (...) {
        decoded.error = std::current_exception();
    }
    return decoded;
}

// Awaits a task for its end alone: its value or failure no longer matters.
template <class T>
QCoro::Task<void> settle(const QCoro::Task<T>& task)
{
    try {
        co_await task;
    } catch (...) {
    }
}

QString stringText(const char* key)
{
    return QCoreApplication::translate("Orvane", key);
}

} // namespace

Aria2Api::Aria2Api(QString baseURL, std::optional<QString> secret, QObject* parent)
    : Aria2Api(std::move(baseURL), std::move(secret), Timeouts{}, parent)
{}

Aria2Api::Aria2Api(QString baseURL, std::optional<QString> secret, Timeouts timeouts, QObject* parent)
    : QObject(parent)
    , baseURL_(std::move(baseURL))
    , secret_(std::move(secret))
    , timeouts_(timeouts)
    , connectionStatus_(stringText("aria2.connection.notConnected"))
{}

QCoro::Task<std::pair<int, QByteArray>> Aria2Api::post(QByteArray body, std::stop_token stop, qint64 maxBytes)
{
    const QUrl url = weburl::parseForFetch(baseURL_);
    if (stop.stop_requested())
        throw CancellationError();

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(int(timeouts_.request.count()));
    const net::ReplyLimits limits{.maxBytes = maxBytes, .deadline = timeouts_.resource};
    net::boundDecompression(request, limits, net::ReplyGuard::Body::takenAsItArrives);
    std::unique_ptr<QNetworkReply> reply(session_.post(request, body));
    net::ReplyGuard guard(reply.get(), limits, net::ReplyGuard::Body::takenAsItArrives);
    co_await net::finishedGuarded(reply.get(), guard, stop);
    if (const auto failure = URLError::fromReply(*reply))
        throw *failure;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw URLError(URLError::Code::badServerResponse);
    co_return std::pair{status.toInt(), guard.takeBody()};
}

QVariantList Aria2Api::withToken(QVariantList params) const
{
    if (secret_ && !secret_->isEmpty())
        params.prepend(QStringLiteral("token:") + *secret_);
    return params;
}

template <class T>
QCoro::Task<T> Aria2Api::call(QString method, QVariantList params, std::stop_token stop)
{
    return send<T>(std::move(method), withToken(std::move(params)), std::move(stop));
}

template <class T>
QCoro::Task<T> Aria2Api::send(QString method, QVariantList params, std::stop_token stop,
                              std::optional<qsizetype> maxItems, qint64 maxBytes, qint64* answerBytes)
{
    const QByteArray body = Aria2Request(std::move(method), params, newUuidString()).encoded();
    auto [status, answer] = co_await post(body, stop, maxBytes);
    if (answerBytes)
        *answerBytes = answer.size();
    // A list of torrent tasks with thousands of files each reaches megabytes.
    QFuture<Decoded<T>> future = QtConcurrent::run(decodeOnPool<T>, status, std::move(answer), maxItems);
    Decoded<T> decoded = co_await future;
    if (decoded.error)
        std::rethrow_exception(decoded.error);
    co_return std::move(*decoded.value);
}

template QCoro::Task<QString> Aria2Api::call(QString, QVariantList, std::stop_token);
template QCoro::Task<Aria2Version> Aria2Api::call(QString, QVariantList, std::stop_token);
template QCoro::Task<QList<Aria2Download>> Aria2Api::call(QString, QVariantList, std::stop_token);
template QCoro::Task<Aria2FilesOfTasks> Aria2Api::call(QString, QVariantList, std::stop_token);

QCoro::Task<QString> Aria2Api::getVersion(std::stop_token stop)
{
    const Aria2Version version = co_await call<Aria2Version>(QStringLiteral("aria2.getVersion"), {}, stop);
    co_return version.version;
}

QCoro::Task<QString> Aria2Api::addUri(QString uri, QMap<QString, QString> options, std::stop_token stop)
{
    QVariantMap optionObject;
    for (auto it = options.begin(); it != options.end(); ++it)
        optionObject.insert(it.key(), it.value());
    return call<QString>(QStringLiteral("aria2.addUri"), {QStringList{uri}, optionObject}, stop);
}

const QStringList& Aria2Api::listedKeys()
{
    static const QStringList keys = {
        QStringLiteral("gid"),           QStringLiteral("status"),
        QStringLiteral("totalLength"),   QStringLiteral("completedLength"),
        QStringLiteral("downloadSpeed"), QStringLiteral("dir"),
        QStringLiteral("connections"),   QStringLiteral("errorCode"),
        QStringLiteral("errorMessage"),  QStringLiteral("bittorrent"),
        QStringLiteral("uris"),
    };
    return keys;
}

QCoro::Task<Aria2TaskList> Aria2Api::taskList(QString method, QVariantList params, qsizetype kept,
                                              std::stop_token stop)
{
    return send<Aria2TaskList>(std::move(method), withToken(std::move(params)), std::move(stop), kept);
}

QCoro::Task<QList<Aria2Download>> Aria2Api::tellActive(std::stop_token stop)
{
    co_return (
        co_await taskList(QStringLiteral("aria2.tellActive"), {listedKeys()}, listedTasksPerList, stop))
        .tasks;
}

QCoro::Task<QList<Aria2Download>> Aria2Api::tellWaiting(int offset, int num, std::stop_token stop)
{
    co_return (co_await taskList(QStringLiteral("aria2.tellWaiting"), {offset, num, listedKeys()}, num, stop))
        .tasks;
}

QCoro::Task<QList<Aria2Download>> Aria2Api::tellStopped(int offset, int num, std::stop_token stop)
{
    co_return (co_await taskList(QStringLiteral("aria2.tellStopped"), {offset, num, listedKeys()}, num, stop))
        .tasks;
}

QCoro::Task<Aria2TaskList> Aria2Api::getAllDownloads(std::stop_token stop)
{
    std::stop_source children[3];
    std::stop_callback forward(stop, [&children] {
        for (std::stop_source& child : children)
            child.request_stop();
    });
    // One task more than is kept tells a list that goes on from one that ends at the count.
    // The active list takes no count: it goes on when it answered more than is kept.
    const int asked = listedTasksPerList + 1;
    // Tasks start at once: the three requests are under way together.
    QCoro::Task<Aria2TaskList> lists[3] = {
        taskList(QStringLiteral("aria2.tellActive"), {listedKeys()}, listedTasksPerList,
                 children[0].get_token()),
        taskList(QStringLiteral("aria2.tellWaiting"), {0, asked, listedKeys()}, listedTasksPerList,
                 children[1].get_token()),
        taskList(QStringLiteral("aria2.tellStopped"), {0, asked, listedKeys()}, listedTasksPerList,
                 children[2].get_token()),
    };

    Aria2TaskList result;
    QList<Aria2Download>& all = result.tasks;
    // A task moves from one list to the next between the daemon's answers, and a daemon may
    // list one twice: it is kept where it came first.
    QSet<QString> listed;
    for (int i = 0; i < 3; ++i) {
        std::exception_ptr failure;
        try {
            Aria2TaskList list = co_await lists[i];
            result.cutShort = result.cutShort || list.cutShort;
            for (Aria2Download& download : list.tasks)
                if (!listed.contains(download.gid)) {
                    listed.insert(download.gid);
                    all.append(std::move(download));
                }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            for (int later = i + 1; later < 3; ++later)
                children[later].request_stop();
            for (int later = i + 1; later < 3; ++later)
                co_await settle(lists[later]);
            std::rethrow_exception(failure);
        }
    }

    // Only a task without a torrent name needs its files: its name comes from them.
    QStringList unnamed;
    QList<qsizetype> rows;
    for (qsizetype row = 0; row < all.size(); ++row) {
        if (!all[row].hasTorrentName()) {
            unnamed.append(all[row].gid);
            rows.append(row);
        }
    }
    if (unnamed.isEmpty())
        co_return result;
    // The files only name the tasks: without them a task shows under its address or gid, and
    // the list is no less the daemon's.
    std::exception_ptr failure;
    try {
        Aria2FilesOfTasks files = co_await filesOfTasks(unnamed, stop);
        for (qsizetype k = 0; k < rows.size() && k < files.size(); ++k)
            if (files[k])
                all[rows[k]].files = std::move(*files[k]);
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        ORV_LOG(QStringLiteral("getAllDownloads()"),
                QStringLiteral("The tasks' files could not be read: ") + describe(failure));
    co_return result;
}

QCoro::Task<Aria2FilesOfTasks> Aria2Api::getFiles(QStringList gids, std::stop_token stop)
{
    return askFiles(std::move(gids), maxAnswerSize, std::move(stop));
}

QCoro::Task<Aria2FilesOfTasks> Aria2Api::askFiles(QStringList gids, qint64 maxBytes, std::stop_token stop,
                                                  qint64* answerBytes)
{
    // The calls inside a multicall carry the token each; the multicall itself takes none.
    QVariantList calls;
    calls.reserve(gids.size());
    for (const QString& gid : gids)
        calls.append(QVariantMap{{QStringLiteral("methodName"), QStringLiteral("aria2.getFiles")},
                                 {QStringLiteral("params"), withToken({gid})}});
    co_return co_await send<Aria2FilesOfTasks>(QStringLiteral("system.multicall"), {QVariant(calls)},
                                               std::move(stop), gids.size(), maxBytes, answerBytes);
}

QCoro::Task<Aria2FilesOfTasks> Aria2Api::filesOfTasks(QStringList gids, std::stop_token stop)
{
    // Read as they were when the refresh began: a change applies from the next one.
    const FilesBounds bounds = filesBounds_;
    // A task keeps of its files only what names it: a daemon's files of hundreds of tasks, a
    // megabyte or more each, would otherwise stay with the list until the next refresh.
    const auto naming = [](Aria2FilesOfTasks files) {
        for (std::optional<QList<Aria2File>>& filesOfATask : files)
            if (filesOfATask)
                *filesOfATask = filesNamingTheTask(std::move(*filesOfATask));
        return files;
    };
    try {
        co_return naming(co_await askFiles(gids, bounds.together, stop));
    } catch (const URLError& error) {
        if (error.code() != URLError::Code::dataLengthExceedsMaximum || gids.size() < 2)
            throw;
    }
    // One task's files past the bound would cost every task its name: each is asked alone,
    // and only that one goes without. A daemon that fails otherwise, or sends more such
    // answers than a few, is asked no further: the rest go without, as they did together.
    // What all the answers read is bounded as well as each: a daemon whose every task answers
    // megabytes names the first few tasks, not all of them at megabytes each.
    constexpr int mostAnswersPastTheBound = 4;
    int pastTheBound = 0;
    qint64 left = bounds.alone;
    Aria2FilesOfTasks files(gids.size());
    const qsizetype asked = std::min<qsizetype>(gids.size(), std::max(bounds.tasksAskedAlone, 0));
    for (qsizetype i = 0; i < asked && left > 0; ++i) {
        const qint64 bound = std::min(bounds.perTask, left);
        // An answer refused as too large read up to its bound.
        left -= bound;
        try {
            qint64 read = 0;
            files[i] = naming(co_await askFiles({gids[i]}, bound, stop, &read)).value(0);
            left += bound - std::min(read, bound);
        } catch (const URLError& error) {
            if (error.code() != URLError::Code::dataLengthExceedsMaximum ||
                ++pastTheBound >= mostAnswersPastTheBound)
                break;
        } catch (const CancellationError&) {
            throw;
        } catch (...) {
            break;
        }
    }
    co_return files;
}

QCoro::Task<QString> Aria2Api::pause(QString gid, std::stop_token stop)
{
    return call<QString>(QStringLiteral("aria2.pause"), {gid}, stop);
}

QCoro::Task<QString> Aria2Api::unpause(QString gid, std::stop_token stop)
{
    return call<QString>(QStringLiteral("aria2.unpause"), {gid}, stop);
}

QCoro::Task<QString> Aria2Api::remove(QString gid, std::stop_token stop)
{
    return call<QString>(QStringLiteral("aria2.remove"), {gid}, stop);
}

QCoro::Task<QString> Aria2Api::forceRemove(QString gid, std::stop_token stop)
{
    return call<QString>(QStringLiteral("aria2.forceRemove"), {gid}, stop);
}

QCoro::Task<bool> Aria2Api::connect()
{
    std::exception_ptr failure;
    try {
        const QString version = co_await getVersion();
        connectFailure_ = nullptr;
        setState(true, stringText("aria2.connection.connected"));
        ORV_LOG(QStringLiteral("connect()"), QStringLiteral("Connected to aria2c, version: ") + version);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    connectFailure_ = failure;
    const QString description = describe(failure);
    QString status = stringText("aria2.connection.failed");
    // A table whose text forgets the place for the reason still shows the reason.
    status = status.contains(QLatin1String("%1")) ? status.arg(description)
                                                  : status + QStringLiteral(": ") + description;
    setState(false, status);
    ORV_LOG(QStringLiteral("connect()"), QStringLiteral("Failed to connect to aria2c: ") + description);
    co_return false;
}

void Aria2Api::disconnect()
{
    setState(false, stringText("aria2.connection.notConnected"));
}

void Aria2Api::setState(bool connected, QString status)
{
    if (isConnected_ != connected) {
        isConnected_ = connected;
        Q_EMIT isConnectedChanged();
    }
    if (connectionStatus_ != status) {
        connectionStatus_ = std::move(status);
        Q_EMIT connectionStatusChanged();
    }
}

QString Aria2Api::describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DomainError& e) {
        return e.localizedDescription();
    } catch (const URLError& e) {
        return e.localizedMessage();
    } catch (const Aria2ClientError& e) {
        return e.localizedDescription();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

} // namespace orvane

#include "moc_Aria2Api.cpp"
