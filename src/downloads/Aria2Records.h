#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>

namespace orvane {

// The records an aria2 daemon exchanges over JSON-RPC. They are decoded strictly: a required
// key that is missing or not of its JSON type fails the whole answer holding it; an optional
// key that is absent or null reads as absent; unknown keys are ignored. Sizes, speeds and
// counts arrive as decimal text and are kept as received; the accessors read them on demand.

// The six states of a task, in this order.
enum class Aria2DownloadStatus
{
    active,
    waiting,
    paused,
    error,
    complete,
    removed,
};

inline constexpr std::array<Aria2DownloadStatus, 6> allAria2DownloadStatuses{
    Aria2DownloadStatus::active, Aria2DownloadStatus::waiting,  Aria2DownloadStatus::paused,
    Aria2DownloadStatus::error,  Aria2DownloadStatus::complete, Aria2DownloadStatus::removed,
};

// The status named by the daemon's text; nothing for a text that is none of the six.
std::optional<Aria2DownloadStatus> aria2DownloadStatus(QStringView rawText);
QString rawText(Aria2DownloadStatus status);
// The string table key of the status ("aria2.status.active", ...).
QString displayKey(Aria2DownloadStatus status);
// The status as the viewer reads it.
QString displayText(Aria2DownloadStatus status);

struct Aria2Uri
{
    QString uri;
    std::optional<QString> status;

    friend bool operator==(const Aria2Uri&, const Aria2Uri&) = default;
};

// One file of a task. aria2 lists the file's source addresses with it.
struct Aria2File
{
    QString index;
    QString path; // on the daemon's side; empty until the daemon knows the name
    QString length;
    QString completedLength;
    QString selected;
    std::optional<QList<Aria2Uri>> uris;

    friend bool operator==(const Aria2File&, const Aria2File&) = default;
};

struct Aria2BitTorrentInfo
{
    std::optional<QString> name;

    friend bool operator==(const Aria2BitTorrentInfo&, const Aria2BitTorrentInfo&) = default;
};

struct Aria2BitTorrent
{
    std::optional<Aria2BitTorrentInfo> info;

    friend bool operator==(const Aria2BitTorrent&, const Aria2BitTorrent&) = default;
};

// One task as the daemon reports it, identified by its gid.
struct Aria2Download
{
    QString gid;
    QString status; // as received; see downloadStatus()
    QString totalLength;
    QString completedLength;
    QString downloadSpeed;
    QString dir;
    // Empty when the answer leaves them out: the task lists ask for a task's files apart, and
    // only for a task that has no torrent name (a torrent's files may run to megabytes).
    QList<Aria2File> files;
    QString connections;
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;
    std::optional<Aria2BitTorrent> bittorrent;
    std::optional<QList<QList<Aria2Uri>>> uris;

    const QString& id() const { return gid; }
    // The torrent names the task: its files are not needed for displayName().
    bool hasTorrentName() const;
    // A status text outside the six reads as active.
    Aria2DownloadStatus downloadStatus() const;
    qint64 totalBytes() const;
    qint64 completedBytes() const;
    qint64 downloadSpeedBytes() const;
    // The completed share in percent; 0 for a total of 0 or less, not clamped above 100.
    double progress() const;
    QString displayName() const;
    QString speedText() const;
    // "received / total", or the received size alone while the total is not known (0).
    QString sizeText() const;

    friend bool operator==(const Aria2Download&, const Aria2Download&) = default;
};

// The first tasks of a task list, or of several in turn, and whether a list held more than
// were kept: then the tasks are not all the daemon has.
struct Aria2TaskList
{
    QList<Aria2Download> tasks;
    bool cutShort = false;

    friend bool operator==(const Aria2TaskList&, const Aria2TaskList&) = default;
};

struct Aria2Error
{
    int code = 0;
    QString message;

    friend bool operator==(const Aria2Error&, const Aria2Error&) = default;
};

struct Aria2Version
{
    QList<QString> enabledFeatures;
    QString version;

    friend bool operator==(const Aria2Version&, const Aria2Version&) = default;
};

// A JSON-RPC answer carrying a result of type T.
template <class T>
struct Aria2Response
{
    QString jsonrpc;
    QString id;
    std::optional<T> result;
    std::optional<Aria2Error> error;

    friend bool operator==(const Aria2Response&, const Aria2Response&) = default;
};

// Decimal text as the daemon writes counts: one optional sign, then ASCII digits only,
// within 64 bits; anything else (blanks, fractions, an empty text, overflow) reads as 0.
qint64 readAria2Decimal(QStringView text);

// "0 B", "-5 B", "1023 B", "1.0 KB", "1.5 MB", "1024.0 GB": one digit after the point,
// rounded as printf rounds; GB is the largest unit.
QString formatBytes(qint64 bytes);

// The files of each task asked for in one "system.multicall" of "aria2.getFiles", in the
// order asked; nothing for a task whose call failed (one the daemon no longer knows).
using Aria2FilesOfTasks = QList<std::optional<QList<Aria2File>>>;

// The most files one task's part of Aria2FilesOfTasks is read with. The files only name a
// task that no torrent names (a link's one file, a few of a metalink).
inline constexpr qsizetype aria2MaxFilesOfATask = 1000;

// Of a task's files, what its row needs to name it (Aria2Download::displayName() gives the same
// name from them as from all the files): the first file with its first source address only, and
// the largest file, when that is another, without its addresses.
QList<Aria2File> filesNamingTheTask(QList<Aria2File> files);

// The answer's bytes as a response with a result of type T (QString, Aria2Version, a list
// of Aria2Download, Aria2TaskList or Aria2FilesOfTasks). Throws Aria2ClientError
// (serialization) when they are not one. A result that is a list keeps its first `maxItems`
// elements: those past them are neither read nor kept (a daemon that gives more than it was
// asked for); an Aria2TaskList says whether there were any.
// Aria2FilesOfTasks reads each task's part alone: a part that is neither the task's files nor
// an error, or holds more than aria2MaxFilesOfATask files, is nothing for that task alone.
template <class T>
Aria2Response<T> decodeAria2Response(QByteArrayView body, std::optional<qsizetype> maxItems = std::nullopt);

// The error object of an answer's bytes, when they are a JSON-RPC answer holding one with an
// integer code and a text message; nothing otherwise. Never throws.
std::optional<Aria2Error> aria2ErrorIn(QByteArrayView body);

// What one call gives for an HTTP status and body: the result, or a throw of DomainError
// ("Aria2Error") for the daemon's error or a missing result, or Aria2ClientError for a
// refused status or an answer that does not decode.
template <class T>
T aria2Result(int httpStatus, QByteArrayView body, std::optional<qsizetype> maxItems = std::nullopt);

// The records written back as JSON, with the same keys; absent optionals are left out.
nlohmann::ordered_json toJson(const Aria2Uri& uri);
nlohmann::ordered_json toJson(const Aria2File& file);
nlohmann::ordered_json toJson(const Aria2BitTorrent& bittorrent);
nlohmann::ordered_json toJson(const Aria2Download& download);
nlohmann::ordered_json toJson(const Aria2Error& error);
nlohmann::ordered_json toJson(const Aria2Version& version);
template <class T>
nlohmann::ordered_json toJson(const Aria2Response<T>& response);

} // namespace orvane
