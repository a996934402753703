#pragma once

#include "downloads/Aria2Records.h"

#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <optional>
#include <stop_token>

namespace orvane {

// The JSON-RPC client of one aria2 daemon: its endpoint (the whole URL, used as given) and
// its secret, fixed for the client's life. It keeps no tasks and no timer.
//
// Create, use and destroy it on the GUI thread; the answers are decoded on the thread pool.
// The calls fail with DomainError ("Aria2Error": the daemon's error, or "No result"), URLError
// (the address is no http(s) URL, the daemon is unreachable, a time-out, an answer past maxAnswerSize),
// Aria2ClientError (a parameter without JSON form, a refused HTTP status, an answer that does not decode) or
// CancellationError (the stop token was triggered; the request is aborted). Every call takes
// a std::stop_token. Several calls may run at once; they share the network session only.
// A client must outlive its calls: whoever drops it while a call runs keeps it alive until then.
//
// Request bodies carry the secret: they are never logged, and no error text holds it.
class Aria2Api : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(QString connectionStatus READ connectionStatus NOTIFY connectionStatusChanged)

public:
    // The largest answer a call takes: a list of thousands of torrent tasks with their files
    // stays within a few megabytes. A larger one fails the call with URLError
    // dataLengthExceedsMaximum as it arrives.
    static constexpr qint64 maxAnswerSize = qint64(16) * 1024 * 1024;
    // The most tasks getAllDownloads() takes of each list; the active list, which takes no
    // count, is held to it too. Three lists of it are what a TV box shows and keeps.
    static constexpr int listedTasksPerList = 100;

    // The task keys the lists ask aria2 for: what a row shows, its files aside. Unasked,
    // aria2 gives every file of every task (megabytes for a torrent of thousands of files)
    // and a piece bitmap, upload figures and more, which nothing here shows.
    static const QStringList& listedKeys();

    struct Timeouts
    {
        // A call fails when no data has arrived for this long.
        std::chrono::milliseconds request{std::chrono::seconds(10)};
        // A call is abandoned when its whole transfer takes longer than this.
        std::chrono::milliseconds resource{std::chrono::seconds(30)};
    };

    // What one getAllDownloads() reads of the tasks' files, which only name the tasks no torrent
    // names, and so what it holds of them: a row keeps of its task's files only what names it.
    struct FilesBounds
    {
        // The one request that asks for the files of all those tasks.
        qint64 together = maxAnswerSize;
        // When that answer is past its bound, each task is asked alone, in list order: the most
        // one task's answer may hold, the most all their answers may hold together, and the
        // most tasks asked. The tasks past these keep no files and show their fallback name.
        qint64 perTask = qint64(1) * 1024 * 1024;
        qint64 alone = maxAnswerSize;
        int tasksAskedAlone = listedTasksPerList;
    };

    // An empty secret is no secret: no token is sent.
    Aria2Api(QString baseURL, std::optional<QString> secret, QObject* parent = nullptr);
    Aria2Api(QString baseURL, std::optional<QString> secret, Timeouts timeouts, QObject* parent = nullptr);

    const QString& baseURL() const { return baseURL_; }
    const std::optional<QString>& secret() const { return secret_; }
    const FilesBounds& filesBounds() const { return filesBounds_; }
    void setFilesBounds(const FilesBounds& bounds) { filesBounds_ = bounds; }
    bool isConnected() const { return isConnected_; }
    const QString& connectionStatus() const { return connectionStatus_; }

    // The daemon's version text.
    QCoro::Task<QString> getVersion(std::stop_token stop = {});
    // The gid of the new task. The options go to the daemon unchanged, always as an object.
    QCoro::Task<QString> addUri(QString uri, QMap<QString, QString> options, std::stop_token stop = {});
    // The lists keep what they asked for: the first listedTasksPerList active tasks, the
    // first `num` of the others. What a daemon sends past that is not read.
    QCoro::Task<QList<Aria2Download>> tellActive(std::stop_token stop = {});
    QCoro::Task<QList<Aria2Download>> tellWaiting(int offset, int num, std::stop_token stop = {});
    QCoro::Task<QList<Aria2Download>> tellStopped(int offset, int num, std::stop_token stop = {});
    // The first 100 active tasks, then the first 100 waiting, then the first 100 stopped, each
    // in the daemon's order; the three requests run at once. At the first failure in that
    // order the requests not yet awaited are cancelled and the failure is thrown: never a
    // partial list. A task listed twice (in two lists as it moves, or twice in one) is kept
    // once, where it came first. The tasks a torrent does not name then get their files, in
    // one more request (one per task when that answer is past the bound, within filesBounds());
    // a task keeps of them only what names it. A task whose files cannot be read, or all of
    // them when that request fails, keep none, and the list comes all the same.
    //
    // cutShort when a list held more than 100: the waiting and stopped lists are asked for
    // one more than that, so a list of exactly 100 is whole.
    QCoro::Task<Aria2TaskList> getAllDownloads(std::stop_token stop = {});
    // The files of each task, in one request ("system.multicall"), in the order given and no
    // more of them; nothing for a task the daemon no longer knows, or whose part of the answer
    // cannot be read.
    QCoro::Task<Aria2FilesOfTasks> getFiles(QStringList gids, std::stop_token stop = {});
    // These answer the daemon's result text (the gid).
    QCoro::Task<QString> pause(QString gid, std::stop_token stop = {});
    QCoro::Task<QString> unpause(QString gid, std::stop_token stop = {});
    QCoro::Task<QString> remove(QString gid, std::stop_token stop = {});
    QCoro::Task<QString> forceRemove(QString gid, std::stop_token stop = {});

    // One JSON-RPC call whose result is of type T (QString, Aria2Version, QList<Aria2Download>
    // or Aria2FilesOfTasks); the token goes in front of the parameters when a secret is set.
    template <class T>
    QCoro::Task<T> call(QString method, QVariantList params, std::stop_token stop = {});

    // Asks for the version: true and the connected state when the daemon answers, false and
    // the failed state (with the failure's description) otherwise. Never throws.
    QCoro::Task<bool> connect();
    // Why the last connect() failed; nothing after one that succeeded.
    std::exception_ptr connectFailure() const { return connectFailure_; }
    // Back to the not-connected state. Sends nothing and leaves running calls alone.
    void disconnect();

    // The user's text for a failure of a call (what the failed status and alerts show).
    static QString describe(const std::exception_ptr& error);

Q_SIGNALS:
    void isConnectedChanged();
    void connectionStatusChanged();

private:
    // What names each task: getFiles() within the bounds, and when its answer is past them,
    // each task's files asked alone.
    QCoro::Task<Aria2FilesOfTasks> filesOfTasks(QStringList gids, std::stop_token stop);
    // getFiles() with an answer bound; `answerBytes`, when given, learns how many bytes the
    // answer held.
    QCoro::Task<Aria2FilesOfTasks> askFiles(QStringList gids, qint64 maxBytes, std::stop_token stop,
                                            qint64* answerBytes = nullptr);
    // The parameters as given, with the token first when a secret is set.
    QVariantList withToken(QVariantList params) const;
    // call() without adding the token; a list result keeps its first `maxItems` elements. The
    // answer is bounded by `maxBytes`, and its size told to `answerBytes` when given.
    template <class T>
    QCoro::Task<T> send(QString method, QVariantList params, std::stop_token stop,
                        std::optional<qsizetype> maxItems = std::nullopt, qint64 maxBytes = maxAnswerSize,
                        qint64* answerBytes = nullptr);
    // A task list, with the token: its first `kept` tasks, and whether the answer held more.
    QCoro::Task<Aria2TaskList> taskList(QString method, QVariantList params, qsizetype kept,
                                        std::stop_token stop);
    // POSTs the body and answers the HTTP status and the body's bytes, at most `maxBytes`.
    QCoro::Task<std::pair<int, QByteArray>> post(QByteArray body, std::stop_token stop, qint64 maxBytes);
    void setState(bool connected, QString status);

    QString baseURL_;
    std::optional<QString> secret_;
    Timeouts timeouts_;
    FilesBounds filesBounds_;
    QNetworkAccessManager session_;
    bool isConnected_ = false;
    QString connectionStatus_;
    std::exception_ptr connectFailure_;
};

} // namespace orvane
