/*
 * Turns the JSON-RPC answers of an aria2 daemon into typed records, derives display values from
 * them and writes records back as JSON. aria2Result() takes an HTTP status and body: a 2xx body
 * goes through parseAnswer() and decodeAria2Response() to the decodeResult() specialization for
 * the wanted type, while another status is searched for the daemon's error object. The decoders
 * pass a path down with each value, so a refusal can tell where it happened. Numbers stay text in
 * the records, and readAria2Decimal() reads them when a size, speed or name is asked for.
 */
#include "downloads/Aria2Records.h"

#include "core/platform/DomainError.h"
#include "core/platform/FormatFixed.h"
#include "core/registry/JsonErrorText.h"
#include "core/registry/JsonText.h"
#include "downloads/Aria2ClientError.h"

#include <QCoreApplication>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace orvane {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Serves both directions: aria2DownloadStatus() searches it by text and rawText() by enum value. A
// status added to the enum needs a row here, or its text is not recognised and rawText() gives an
// empty string for it.
constexpr struct
{
    Aria2DownloadStatus status;
    const char* raw;
} statusTexts[] = {
    {Aria2DownloadStatus::active, "active"},     {Aria2DownloadStatus::waiting, "waiting"},
    {Aria2DownloadStatus::paused, "paused"},     {Aria2DownloadStatus::error, "error"},
    {Aria2DownloadStatus::complete, "complete"}, {Aria2DownloadStatus::removed, "removed"},
};

// Decoding. `where` names the value in the answer ("result[2].files[0]") for the error text;
// the values themselves never go into it, since an answer may carry addresses with tokens.

[[noreturn]] void refuse(const QString& where, const char* what)
{
    throw Aria2ClientError::serialization(where + QLatin1Char(' ') + QLatin1String(what));
}

// The value must already be known to be a string, as text() checks: get_ref() throws the JSON
// library's own exception on another type, which is not an Aria2ClientError.
QString qtText(const Json& value)
{
    return QString::fromStdString(value.get_ref<const std::string&>());
}

// An empty `where` stands for the top of the answer, so the key is used without a leading dot:
// "jsonrpc" there, but "result[2]" and "gid" give "result[2].gid".
QString keyPath(const QString& where, const char* key)
{
    return where.isEmpty() ? QString::fromLatin1(key) : where + QLatin1Char('.') + QLatin1String(key);
}

// Hands back the reference it was given, so a caller can check and bind in one line. Without the
// check, find() on a list or a number would find nothing, and the error would wrongly speak of a
// missing key.
const Json& objectAt(const Json& value, const QString& where)
{
    if (!value.is_object())
        refuse(where, "is not an object");
    return value;
}

// The member when present and not null.
const Json* optionalMember(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    // Points into `object`, so it is good only as long as the parsed tree lives.
    return &*found;
}

// A null member counts as present here and is passed on; the caller's type check then refuses it,
// for instance with "is not a text".
const Json& requiredMember(const Json& object, const char* key, const QString& where)
{
    const auto found = object.find(key);
    if (found == object.end())
        refuse(keyPath(where, key), "is missing");
    return *found;
}

QString text(const Json& value, const QString& where)
{
    if (!value.is_string())
        refuse(where, "is not a text");
    return qtText(value);
}

QString requiredText(const Json& object, const char* key, const QString& where)
{
    return text(requiredMember(object, key, where), keyPath(where, key));
}

// Only absence and null give nothing. A member that is present with another type still throws,
// just as a required one does.
std::optional<QString> optionalText(const Json& object, const char* key, const QString& where)
{
    if (const Json* value = optionalMember(object, key))
        return text(*value, keyPath(where, key));
    return std::nullopt;
}

// The first `maxItems` elements; the rest is not read.
template <class Element, class Decode>
QList<Element> list(const Json& value, const QString& where, Decode decode,
                    std::optional<qsizetype> maxItems = std::nullopt)
{
    if (!value.is_array())
        refuse(where, "is not a list");
    // A negative limit is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number. With 5 elements, a limit of 3 keeps 3, a limit of -1 keeps none and no
    // limit keeps 5.
    const std::size_t kept =
        maxItems ? std::min(value.size(), std::size_t(std::max<qsizetype>(0, *maxItems))) : value.size();
    QList<Element> elements;
    elements.reserve(qsizetype(kept));
    // Elements past `kept` are never decoded, so a malformed one among them does not fail the
    // answer.
    for (std::size_t i = 0; i < kept; ++i)
        elements.append(decode(value[i], where + QStringLiteral("[%1]").arg(i)));
    return elements;
}

Aria2Uri decodeUri(const Json& value, const QString& where)
{
    const Json& object = objectAt(value, where);
    return {requiredText(object, "uri", where), optionalText(object, "status", where)};
}

// Has the signature list() expects of an element decoder, which lets decodeDownload() read a list
// of lists with it; a path then looks like "result[0].uris[1][0].uri".
QList<Aria2Uri> decodeUris(const Json& value, const QString& where)
{
    return list<Aria2Uri>(value, where, decodeUri);
}

Aria2File decodeFile(const Json& value, const QString& where)
{
    const Json& object = objectAt(value, where);
    Aria2File file;
    file.index = requiredText(object, "index", where);
    file.path = requiredText(object, "path", where);
    file.length = requiredText(object, "length", where);
    file.completedLength = requiredText(object, "completedLength", where);
    file.selected = requiredText(object, "selected", where);
    if (const Json* uris = optionalMember(object, "uris"))
        file.uris = decodeUris(*uris, keyPath(where, "uris"));
    return file;
}

Aria2BitTorrent decodeBitTorrent(const Json& value, const QString& where)
{
    const Json& object = objectAt(value, where);
    Aria2BitTorrent bittorrent;
    // An info object without a name still sets `info`, with `name` left empty, so hasTorrentName()
    // has to test each level.
    if (const Json* info = optionalMember(object, "info")) {
        const QString infoWhere = keyPath(where, "info");
        bittorrent.info = Aria2BitTorrentInfo{optionalText(objectAt(*info, infoWhere), "name", infoWhere)};
    }
    return bittorrent;
}

Aria2Download decodeDownload(const Json& value, const QString& where)
{
    const Json& object = objectAt(value, where);
    Aria2Download download;
    download.gid = requiredText(object, "gid", where);
    download.status = requiredText(object, "status", where);
    download.totalLength = requiredText(object, "totalLength", where);
    download.completedLength = requiredText(object, "completedLength", where);
    download.downloadSpeed = requiredText(object, "downloadSpeed", where);
    download.dir = requiredText(object, "dir", where);
    // The key may be left out, which leaves `files` empty. When it is there it must be a list:
    // requiredMember() lets a null through, and list() refuses it.
    if (object.contains("files"))
        download.files =
            list<Aria2File>(requiredMember(object, "files", where), keyPath(where, "files"), decodeFile);
    download.connections = requiredText(object, "connections", where);
    download.errorCode = optionalText(object, "errorCode", where);
    download.errorMessage = optionalText(object, "errorMessage", where);
    if (const Json* bittorrent = optionalMember(object, "bittorrent"))
        download.bittorrent = decodeBitTorrent(*bittorrent, keyPath(where, "bittorrent"));
    if (const Json* uris = optionalMember(object, "uris"))
        download.uris = list<QList<Aria2Uri>>(*uris, keyPath(where, "uris"), decodeUris);
    return download;
}

Aria2Error decodeError(const Json& value, const QString& where)
{
    const Json& object = objectAt(value, where);
    const Json& code = requiredMember(object, "code", where);
    if (!code.is_number_integer())
        refuse(keyPath(where, "code"), "is not an integer");
    // An unsigned JSON integer beyond int64 compares as unsigned; the range check covers both.
    const bool fits = code.is_number_unsigned()
                          ? code.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                          : code.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                code.get<std::int64_t>() <= std::numeric_limits<int>::max();
    // Checked before the narrowing below, which would otherwise change the value: 2147483647
    // passes, 2147483648 is refused.
    if (!fits)
        refuse(keyPath(where, "code"), "is out of range");
    return {int(code.get<std::int64_t>()), requiredText(object, "message", where)};
}

// `maxItems` bounds a result that is a list; the others ignore it.
template <class T>
T decodeResult(const Json& value, const QString& where, std::optional<qsizetype> maxItems);

// The general template above has no body, so a result type needs its own specialization here
// before decodeAria2Response() can be built for it.
template <>
QString decodeResult<QString>(const Json& value, const QString& where, std::optional<qsizetype>)
{
    return text(value, where);
}

template <>
Aria2Version decodeResult<Aria2Version>(const Json& value, const QString& where, std::optional<qsizetype>)
{
    const Json& object = objectAt(value, where);
    Aria2Version version;
    // text() itself is the element decoder, so a single feature that is not a string fails the
    // whole version answer.
    version.enabledFeatures = list<QString>(requiredMember(object, "enabledFeatures", where),
                                            keyPath(where, "enabledFeatures"), text);
    version.version = requiredText(object, "version", where);
    return version;
}

// The limit counts tasks only; the files and addresses inside each kept task are read in full.
template <>
QList<Aria2Download> decodeResult<QList<Aria2Download>>(const Json& value, const QString& where,
                                                        std::optional<qsizetype> maxItems)
{
    return list<Aria2Download>(value, where, decodeDownload, maxItems);
}

template <>
Aria2TaskList decodeResult<Aria2TaskList>(const Json& value, const QString& where,
                                          std::optional<qsizetype> maxItems)
{
    Aria2TaskList list;
    list.tasks = decodeResult<QList<Aria2Download>>(value, where, maxItems);
    // Comes after the decoding, which has thrown unless `value` is a list, so size() counts tasks
    // here. With a limit of 3, five tasks give true and three give false; without a limit it stays
    // false.
    list.cutShort = maxItems && value.size() > std::size_t(std::max<qsizetype>(0, *maxItems));
    return list;
}

// One task's part of a multicall of "aria2.getFiles": a one-element list holding the task's
// files, or the error object of a call that failed. Whatever else it holds costs that task its
// files and no other task anything.
std::optional<QList<Aria2File>> decodeFilesOfATask(const Json& answer, const QString& where)
{
    // The order matters: answer[0] may be read only once the answer is known to be a list of one
    // element. An error object fails the first test. A list over the limit is dropped whole, not
    // shortened, before any of its files is decoded.
    if (!answer.is_array() || answer.size() != 1 || !answer[0].is_array() ||
        answer[0].size() > std::size_t(aria2MaxFilesOfATask))
        return std::nullopt;
    // decodeFile() throws at the first malformed file. Caught here, that drops this task's whole
    // list; let through, it would unwind the list() call that is reading the other tasks too.
    try {
        return list<Aria2File>(answer[0], where + QStringLiteral("[0]"), decodeFile);
    } catch (const Aria2ClientError&) {
        return std::nullopt;
    }
}

// The limit counts tasks, not files. A task without files keeps its place as an empty optional, so
// positions still match the order of the calls.
template <>
Aria2FilesOfTasks decodeResult<Aria2FilesOfTasks>(const Json& value, const QString& where,
                                                  std::optional<qsizetype> maxItems)
{
    return list<std::optional<QList<Aria2File>>>(value, where, decodeFilesOfATask, maxItems);
}

// Turns the parser's exception into an Aria2ClientError, so that callers meet malformed JSON and a
// wrongly shaped answer as the same kind of failure.
Json parseAnswer(QByteArrayView body)
{
    try {
        return parseJson<Json>(body);
    } catch (const std::exception& error) {
        throw Aria2ClientError::serialization(jsonErrorText(error));
    }
}

// Encoding.

OrderedJson jsonText(const QString& value)
{
    // toStdString() gives UTF-8, the encoding the JSON library expects of its strings.
    return value.toStdString();
}

// An absent value leaves the key out instead of writing null.
void putOptional(OrderedJson& object, const char* key, const std::optional<QString>& value)
{
    if (value)
        object[key] = jsonText(*value);
}

OrderedJson toJson(const QString& value);
// Has to be declared before array(), which calls toJson() on each inner list of a task's
// addresses. Argument-dependent lookup does not reach into an unnamed namespace, so a later
// declaration would not be found when the template is instantiated.
OrderedJson toJson(const QList<Aria2Uri>& uris);

template <class Element>
OrderedJson array(const QList<Element>& elements)
{
    // Made a list explicitly because a default-constructed JSON value is null: an empty QList must
    // come out as [], which list() accepts, and not as null.
    OrderedJson result = OrderedJson::array();
    for (const Element& element : elements)
        result.push_back(toJson(element));
    return result;
}

OrderedJson toJson(const QString& value)
{
    return jsonText(value);
}

OrderedJson toJson(const QList<Aria2Uri>& uris)
{
    return array(uris);
}

OrderedJson toJson(const QList<Aria2Download>& downloads)
{
    return array(downloads);
}

// The last component of a slash-separated path: the name after the last separator, or the
// last folder's name when the path ends in separators; "/" for a path of separators only.
QString lastPathComponent(const QString& path)
{
    qsizetype end = path.size();
    while (end > 0 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    if (end == 0)
        return path.isEmpty() ? QString() : QStringLiteral("/");
    // Without a separator lastIndexOf() gives -1, and adding 1 makes the start 0. For "/a/b//"
    // `end` is 4, the last separator before it is at 2, so the start is 3 and the result is "b".
    const qsizetype start = path.lastIndexOf(QLatin1Char('/'), end - 1) + 1;
    return path.mid(start, end - start);
}

} // namespace

// The comparison is exact and case-sensitive: "active" is found, "Active" is not.
std::optional<Aria2DownloadStatus> aria2DownloadStatus(QStringView raw)
{
    for (const auto& entry : statusTexts)
        if (raw == QLatin1String(entry.raw))
            return entry.status;
    return std::nullopt;
}

QString rawText(Aria2DownloadStatus status)
{
    for (const auto& entry : statusTexts)
        if (entry.status == status)
            return QString::fromLatin1(entry.raw);
    // Reached only by a value that has no row in the table.
    return {};
}

QString displayKey(Aria2DownloadStatus status)
{
    return QStringLiteral("aria2.status.") + rawText(status);
}

QString displayText(Aria2DownloadStatus status)
{
    // The key itself is the source text for the lookup, and translate() returns its source text
    // when no translation is loaded, so a missing entry shows up as "aria2.status.paused".
    return QCoreApplication::translate("Orvane", qUtf8Printable(displayKey(status)));
}

qint64 readAria2Decimal(QStringView text)
{
    qsizetype position = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-'))) {
        negative = text.front() == QLatin1Char('-');
        position = 1;
    }
    // Catches both an empty text and a sign with nothing after it.
    if (position == text.size())
        return 0;
    // Gathered as a magnitude, whose limit is one more for a negative number.
    const std::uint64_t limit = std::uint64_t(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    for (; position < text.size(); ++position) {
        const char16_t c = text.at(position).unicode();
        // Compares with the ASCII range on purpose: QChar::isDigit() would also accept the digits
        // of other scripts, for which the subtraction below gives no digit value.
        if (c < u'0' || c > u'9')
            return 0;
        const unsigned digit = c - u'0';
        // Tests before multiplying, so the magnitude never passes the limit. At 922337203685477580
        // a next digit of 7 still fits a positive number and 8 does not; for a negative number the
        // limit is one higher and 8 fits too.
        if (magnitude > (limit - digit) / 10)
            return 0;
        magnitude = magnitude * 10 + digit;
    }
    // Negated while unsigned, because the smallest qint64 has a magnitude that no positive qint64
    // can hold.
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

QString formatBytes(qint64 bytes)
{
    constexpr qint64 kilo = 1024;
    constexpr qint64 mega = kilo * 1024;
    constexpr qint64 giga = mega * 1024;
    const double count = double(bytes);
    // Negative counts end here as well, whatever their size: -2048 gives "-2048 B". The unit is
    // chosen from the exact count, before rounding, so 1048575 is still below `mega` and reads
    // "1024.0 KB".
    if (bytes < kilo)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < mega)
        return formatFixed(count / double(kilo), 1) + QStringLiteral(" KB");
    if (bytes < giga)
        return formatFixed(count / double(mega), 1) + QStringLiteral(" MB");
    return formatFixed(count / double(giga), 1) + QStringLiteral(" GB");
}

// The received text stays in `status`, so a caller that must tell an unknown state from a truly
// active one can ask aria2DownloadStatus() itself.
Aria2DownloadStatus Aria2Download::downloadStatus() const
{
    return aria2DownloadStatus(status).value_or(Aria2DownloadStatus::active);
}

// A text that is not a number gives 0, which progress() and sizeText() treat as a total not yet
// known.
qint64 Aria2Download::totalBytes() const
{
    return readAria2Decimal(totalLength);
}

qint64 Aria2Download::completedBytes() const
{
    return readAria2Decimal(completedLength);
}

qint64 Aria2Download::downloadSpeedBytes() const
{
    return readAria2Decimal(downloadSpeed);
}

double Aria2Download::progress() const
{
    const qint64 total = totalBytes();
    if (total <= 0)
        return 0;
    // Converted to double before dividing, since integer division would give 0 until the task is
    // complete: 250 of 1000 gives 25.
    return double(completedBytes()) / double(total) * 100;
}

// Each optional is tested before the next is reached through it, and displayName() relies on that
// when it dereferences all of them. An empty name counts as none.
bool Aria2Download::hasTorrentName() const
{
    return bittorrent && bittorrent->info && bittorrent->info->name && !bittorrent->info->name->isEmpty();
}

// Tries the torrent's name, then the largest file's path, then a source address, and last the gid,
// so the result is never empty. filesNamingTheTask() depends on which files and addresses are read
// here; change the two together.
QString Aria2Download::displayName() const
{
    if (hasTorrentName())
        return *bittorrent->info->name;

    if (!files.isEmpty()) {
        const Aria2File* largest = &files.front();
        qint64 largestLength = readAria2Decimal(largest->length);
        for (const Aria2File& file : files) {
            const qint64 length = readAria2Decimal(file.length);
            // Strictly greater, so the first of several equally long files wins: lengths 5, 9, 9
            // pick the second file. Unreadable lengths count as 0.
            if (length > largestLength) {
                largest = &file;
                largestLength = length;
            }
        }
        // When the largest file has no path yet, the other files are not tried; the search goes on
        // to the addresses.
        if (!largest->path.isEmpty())
            return lastPathComponent(largest->path);
    }

    // aria2 lists the source addresses per file and leaves the task's own list out, so the
    // first file's addresses stand in when the task has none.
    const Aria2Uri* first = nullptr;
    // The files' addresses are used only when `uris` is absent. A list that is present but empty
    // leaves `first` null, and the gid names the task.
    if (uris) {
        if (!uris->isEmpty() && !uris->front().isEmpty())
            first = &uris->front().front();
    } else if (!files.isEmpty() && files.front().uris && !files.front().uris->isEmpty()) {
        first = &files.front().uris->front();
    }
    if (first) {
        // Strict mode makes a malformed address invalid instead of repairing it, and the name then
        // falls back to the gid.
        const QUrl url(first->uri, QUrl::StrictMode);
        if (url.isValid()) {
            // path() leaves out the host and the query, so "/pub/file.zip" followed by "?x=1"
            // gives "file.zip". An address without a path gives an empty name and a bare root
            // gives "/"; neither can name a task.
            const QString name = lastPathComponent(url.path());
            if (!name.isEmpty() && name != QLatin1String("/"))
                return name;
        }
    }

    // left() returns the whole gid when it is shorter than eight characters; "0123456789abcdef"
    // gives "Download_01234567".
    return QStringLiteral("Download_") + gid.left(8);
}

// Takes the list by value so the kept files can be moved out of it. The largest is found first,
// while all the lengths are still in place.
QList<Aria2File> filesNamingTheTask(QList<Aria2File> files)
{
    if (files.isEmpty())
        return files;
    // The first of the longest, as displayName() picks it.
    qsizetype largest = 0;
    qint64 largestLength = readAria2Decimal(files.front().length);
    for (qsizetype i = 1; i < files.size(); ++i) {
        const qint64 length = readAria2Decimal(files[i].length);
        if (length > largestLength) {
            largest = i;
            largestLength = length;
        }
    }
    QList<Aria2File> naming;
    naming.append(std::move(files.front()));
    // displayName() looks at no address beyond the first, so the others are dropped.
    if (naming.front().uris && naming.front().uris->size() > 1)
        naming.front().uris = QList<Aria2Uri>{naming.front().uris->front()};
    // Index 0 means the first file is itself the largest and has already been moved out. Otherwise
    // the second entry is strictly longer than the first, so displayName() picks it again: lengths
    // 3, 7, 7 keep the files at 0 and 1.
    if (largest > 0) {
        naming.append(std::move(files[largest]));
        naming.back().uris.reset();
    }
    return naming;
}

QString Aria2Download::speedText() const
{
    return formatBytes(downloadSpeedBytes()) + QStringLiteral("/s");
}

QString Aria2Download::sizeText() const
{
    // aria2 reports a total of 0 until the size is known (a server that sends none, a torrent
    // still fetching its metadata): the received size stands alone until then.
    const qint64 total = totalBytes();
    // Uses the same test as progress(), so a task whose size stands alone also shows a progress of
    // 0.
    if (total <= 0)
        return formatBytes(completedBytes());
    return formatBytes(completedBytes()) + QStringLiteral(" / ") + formatBytes(total);
}

template <class T>
Aria2Response<T> decodeAria2Response(QByteArrayView body, std::optional<qsizetype> maxItems)
{
    // Must outlive the decoding below, since `object` and the member pointers refer into it; the
    // response holds its own copies of the texts.
    const Json answer = parseAnswer(body);
    const Json& object = objectAt(answer, QStringLiteral("answer"));
    const QString where;
    Aria2Response<T> response;
    response.jsonrpc = requiredText(object, "jsonrpc", where);
    response.id = requiredText(object, "id", where);
    // Neither member is required, and an answer holding both fills both; aria2Result() decides
    // which one counts.
    if (const Json* result = optionalMember(object, "result"))
        response.result = decodeResult<T>(*result, QStringLiteral("result"), maxItems);
    if (const Json* error = optionalMember(object, "error"))
        response.error = decodeError(*error, QStringLiteral("error"));
    return response;
}

// Looks at the error member alone and does not ask for "jsonrpc" or "id", as decodeAria2Response()
// does. A body that is not a JSON object gives nothing, so any body can be passed in.
std::optional<Aria2Error> aria2ErrorIn(QByteArrayView body)
{
    const Json answer = parseJsonOrDiscarded<Json>(body);
    if (!answer.is_object())
        return std::nullopt;
    const Json* error = optionalMember(answer, "error");
    if (!error)
        return std::nullopt;
    // decodeError() throws for a missing code or a message that is not text; here that means no
    // usable error object, and aria2Result() then reports the HTTP status.
    try {
        return decodeError(*error, QStringLiteral("error"));
    } catch (const Aria2ClientError&) {
        return std::nullopt;
    }
}

template <class T>
T aria2Result(int httpStatus, QByteArrayView body, std::optional<qsizetype> maxItems)
{
    // aria2 answers every JSON-RPC error with HTTP 400 and the error object in the body
    // (a wrong secret, an unknown gid): that object is the failure to report.
    if (httpStatus < 200 || httpStatus > 299) {
        if (const auto error = aria2ErrorIn(body))
            throw DomainError(QStringLiteral("Aria2Error"), error->code, error->message);
        throw Aria2ClientError::unacceptableStatus(httpStatus);
    }
    Aria2Response<T> response = decodeAria2Response<T>(body, maxItems);
    // Tested before the result, so an error wins when a 2xx answer carries both.
    if (response.error)
        throw DomainError(QStringLiteral("Aria2Error"), response.error->code, response.error->message);
    if (response.result)
        return std::move(*response.result);
    // Reached when the result is absent or null. An empty list is a result and has been returned
    // above. The code -1 is set here and does not come from the daemon.
    throw DomainError(QStringLiteral("Aria2Error"), -1, QStringLiteral("No result"));
}

// ordered_json keeps keys in the order they are added, so the order of the lines in these
// functions is the order in the output.
OrderedJson toJson(const Aria2Uri& uri)
{
    OrderedJson object{{"uri", jsonText(uri.uri)}};
    putOptional(object, "status", uri.status);
    return object;
}

OrderedJson toJson(const Aria2File& file)
{
    OrderedJson object{
        {"index", jsonText(file.index)},       {"path", jsonText(file.path)},
        {"length", jsonText(file.length)},     {"completedLength", jsonText(file.completedLength)},
        {"selected", jsonText(file.selected)},
    };
    // An empty list is written as [] and an absent one is left out, so decodeFile() gets back the
    // same distinction.
    if (file.uris)
        object["uris"] = array(*file.uris);
    return object;
}

OrderedJson toJson(const Aria2BitTorrent& bittorrent)
{
    // Made an object explicitly: a record without info must be written as {}, since null would be
    // read back as no torrent at all.
    OrderedJson object = OrderedJson::object();
    if (bittorrent.info) {
        OrderedJson info = OrderedJson::object();
        putOptional(info, "name", bittorrent.info->name);
        object["info"] = std::move(info);
    }
    return object;
}

// `files` is written even when empty, so an answer that left the key out comes back with "files":
// []; both decode to the same record.
OrderedJson toJson(const Aria2Download& download)
{
    OrderedJson object{
        {"gid", jsonText(download.gid)},
        {"status", jsonText(download.status)},
        {"totalLength", jsonText(download.totalLength)},
        {"completedLength", jsonText(download.completedLength)},
        {"downloadSpeed", jsonText(download.downloadSpeed)},
        {"dir", jsonText(download.dir)},
        {"files", array(download.files)},
        {"connections", jsonText(download.connections)},
    };
    putOptional(object, "errorCode", download.errorCode);
    putOptional(object, "errorMessage", download.errorMessage);
    if (download.bittorrent)
        object["bittorrent"] = toJson(*download.bittorrent);
    if (download.uris)
        object["uris"] = array(*download.uris);
    return object;
}

// The code is written as a JSON number, the form decodeError() demands, unlike the records' sizes
// and counts, which are texts.
OrderedJson toJson(const Aria2Error& error)
{
    return OrderedJson{{"code", error.code}, {"message", jsonText(error.message)}};
}

OrderedJson toJson(const Aria2Version& version)
{
    OrderedJson features = OrderedJson::array();
    for (const QString& feature : version.enabledFeatures)
        features.push_back(jsonText(feature));
    return OrderedJson{{"enabledFeatures", std::move(features)}, {"version", jsonText(version.version)}};
}

// Needs a toJson() overload for T. Result and error are written independently, so a response with
// neither holds just "jsonrpc" and "id".
template <class T>
OrderedJson toJson(const Aria2Response<T>& response)
{
    OrderedJson object{{"jsonrpc", jsonText(response.jsonrpc)}, {"id", jsonText(response.id)}};
    if (response.result)
        object["result"] = toJson(*response.result);
    if (response.error)
        object["error"] = toJson(*response.error);
    return object;
}

// The template bodies are in this source, so other sources can link only against the types
// instantiated here. A new result type needs a decodeResult() specialization and its own lines in
// this list.
template Aria2Response<QString> decodeAria2Response(QByteArrayView, std::optional<qsizetype>);
template Aria2Response<Aria2Version> decodeAria2Response(QByteArrayView, std::optional<qsizetype>);
template Aria2Response<QList<Aria2Download>> decodeAria2Response(QByteArrayView, std::optional<qsizetype>);
template Aria2Response<Aria2TaskList> decodeAria2Response(QByteArrayView, std::optional<qsizetype>);
template Aria2Response<Aria2FilesOfTasks> decodeAria2Response(QByteArrayView, std::optional<qsizetype>);
template QString aria2Result(int, QByteArrayView, std::optional<qsizetype>);
template Aria2Version aria2Result(int, QByteArrayView, std::optional<qsizetype>);
template QList<Aria2Download> aria2Result(int, QByteArrayView, std::optional<qsizetype>);
template Aria2TaskList aria2Result(int, QByteArrayView, std::optional<qsizetype>);
template Aria2FilesOfTasks aria2Result(int, QByteArrayView, std::optional<qsizetype>);
// Aria2TaskList and Aria2FilesOfTasks are not among these because no toJson() overload takes them.
template OrderedJson toJson(const Aria2Response<QString>&);
template OrderedJson toJson(const Aria2Response<Aria2Version>&);
template OrderedJson toJson(const Aria2Response<QList<Aria2Download>>&);

} // namespace orvane
