/*
 * Readies a fuzzing process and cuts raw input bytes into small choices for a target. libFuzzer
 * calls the initializer at the end once, before the first input, and that does the set-up. Each
 * reader keeps one position that only moves forward, so the order of a target's reads decides what
 * each byte means.
 */
#include "FuzzTarget.h"

#include "core/platform/Log.h"
#include "core/storage/MemoryCredentialStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace orvane::fuzz {

void setUpProcess(int* argc, char*** argv)
{
    // Lives as long as the process: the folders are removed when it ends normally.
    static QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "fuzz: no temporary folder\n");
        std::exit(2);
    }
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");

    static QCoreApplication application(*argc, *argv);
    // Stays after the application object: on Unix its constructor adopts the environment's locale,
    // which may write decimals with a comma.
    std::setlocale(LC_NUMERIC, "C");
    CredentialStore::installShared(std::make_unique<MemoryCredentialStore>());
}

void fail(const char* property, const QString& detail)
{
    std::fprintf(stderr, "fuzz: property broken: %s\n", property);
    if (!detail.isEmpty())
        std::fprintf(stderr, "fuzz: %s\n", detail.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

QStringList capturedLog(const std::function<void()>& work)
{
    log::CaptureSink sink;
    work();
    return sink.entries();
}

// Wraps the bytes without copying them, so they must outlive the reader.
FuzzInput::FuzzInput(const std::uint8_t* data, std::size_t size)
    : bytes_(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))
{}

std::uint8_t FuzzInput::takeByte()
{
    if (position_ >= bytes_.size())
        return 0;
    return std::uint8_t(bytes_.at(position_++));
}

QByteArray FuzzInput::takeText(qsizetype max)
{
    QByteArray text;
    // The length is checked before the next byte is read: with max 2, "ab", NUL, "c" gives "ab"
    // and leaves the NUL, so the following call returns an empty text.
    while (position_ < bytes_.size() && text.size() < max) {
        const char c = bytes_.at(position_++);
        if (c == '\0')
            break;
        text.append(c);
    }
    return text;
}

QByteArray FuzzInput::rest()
{
    // A deep copy: the input's memory belongs to the fuzzer.
    QByteArray remaining(bytes_.constData() + position_, bytes_.size() - position_);
    position_ = bytes_.size();
    return remaining;
}

} // namespace orvane::fuzz

// Every target needs the same set-up, so it is defined once here.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    orvane::fuzz::setUpProcess(argc, argv);
    return 0;
}
