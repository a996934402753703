// The aria2 daemon's JSON-RPC answers as the download client reads them: the version, a gid
// or other text result, task lists and the files of several tasks, each behind any HTTP status.
//
// Input: one selector byte (low two bits: the result type; the next bit: a refused status),
// then the answer's body.
// Properties: only the client's own failures come out (Aria2ClientError for a refused status
// or a body that does not decode, DomainError "Aria2Error" for the daemon's error or a missing
// result); what decodes encodes back and decodes to the same answer; every task's accessors
// answer (a name that is never empty, a finite progress, size and speed texts).

#include "FuzzTarget.h"

#include "core/platform/DomainError.h"
#include "downloads/Aria2ClientError.h"
#include "downloads/Aria2Records.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace orvane {
namespace {

void checkTasks(const QList<Aria2Download>& tasks)
{
    for (const Aria2Download& task : tasks) {
        fuzz::check(!task.displayName().isEmpty(), "every task has a name to show", task.gid);
        fuzz::check(std::isfinite(task.progress()), "a task's progress is a number", task.totalLength);
        // Both sizes once the total is known, the received size alone until then.
        fuzz::check(task.sizeText().contains(QStringLiteral(" / ")) == (task.totalBytes() > 0),
                    "a size text holds both sizes exactly when the total is known");
        fuzz::check(task.speedText().endsWith(QStringLiteral("/s")), "a speed text ends in /s");
        fuzz::check(rawText(task.downloadStatus()) == task.status || !aria2DownloadStatus(task.status),
                    "a known status reads as itself", task.status);
    }
}

template <class T>
void checkRoundTrip(const QByteArray& body)
{
    Aria2Response<T> response;
    try {
        response = decodeAria2Response<T>(body);
    } catch (const Aria2ClientError&) {
        return;
    }
    const std::string written = toJson(response).dump();
    try {
        const auto again = decodeAria2Response<T>(QByteArray::fromStdString(written));
        fuzz::check(again == response, "decode, encode and decode give the same answer",
                    QString::fromStdString(written));
    } catch (const Aria2ClientError& error) {
        fuzz::fail("what decoded encodes to an answer that decodes", error.localizedDescription());
    }
}

template <class T>
void readAnswer(int status, const QByteArray& body)
{
    try {
        const T result = aria2Result<T>(status, body);
        fuzz::check(status >= 200 && status <= 299, "a refused status gives no result");
        if constexpr (std::is_same_v<T, QList<Aria2Download>>)
            checkTasks(result);
    } catch (const Aria2ClientError& error) {
        fuzz::check(error.kind() != Aria2ClientError::Kind::parameterEncoding, "reading sends nothing");
    } catch (const DomainError& error) {
        fuzz::check(error.domain() == QLatin1String("Aria2Error"), "the daemon's failures are Aria2Error",
                    error.domain());
    } catch (const std::exception& error) {
        fuzz::fail("only the client's own failures come out", QString::fromUtf8(error.what()));
    }

    // The files of several tasks are only read, never written back.
    if constexpr (!std::is_same_v<T, Aria2FilesOfTasks>)
        checkRoundTrip<T>(body);
}

} // namespace
} // namespace orvane

ORVANE_FUZZ_TARGET(aria2_answers)
{
    using namespace orvane;
    fuzz::FuzzInput input(data, size);
    const std::uint8_t selector = input.takeByte();
    const int status = (selector & 4) ? 400 : 200;
    const QByteArray body = input.rest();
    switch (selector & 3) {
    case 0:
        readAnswer<QString>(status, body);
        break;
    case 1:
        readAnswer<Aria2Version>(status, body);
        break;
    case 2:
        readAnswer<QList<Aria2Download>>(status, body);
        break;
    default:
        readAnswer<Aria2FilesOfTasks>(status, body);
        break;
    }
    return 0;
}
