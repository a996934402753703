#pragma once

// What every fuzz target shares: the process set-up, the way a broken property stops the
// run, and a reader that takes small choices from the front of an input.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace orvane::fuzz {

// Once per process: temporary XDG folders (nothing touches the user's files), an
// application object, the C numeric locale and an in-memory credential store.
void setUpProcess(int* argc, char*** argv);

// Stops the run: libFuzzer keeps the input as a crash, the replay driver fails its test.
[[noreturn]] void fail(const char* property, const QString& detail = {});

inline void check(bool holds, const char* property, const QString& detail = {})
{
    if (!holds)
        fail(property, detail);
}

// Runs `work` with the log captured and answers every entry written meanwhile; nothing
// reaches standard error, which would slow the fuzzer down.
QStringList capturedLog(const std::function<void()>& work);

// Reads an input from the front; a read past the end gives zeros and empty texts, so every
// input is usable.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t* data, std::size_t size);

    std::uint8_t takeByte();
    // Up to `max` bytes, ended early by a NUL, which is consumed and not returned.
    QByteArray takeText(qsizetype max);
    // Everything not taken yet.
    QByteArray rest();

private:
    QByteArray bytes_;
    qsizetype position_ = 0;
};

} // namespace orvane::fuzz

// libFuzzer's entry points: the set-up (defined once, in FuzzTarget.cpp, calling
// setUpProcess) and the run of one input, which each target defines.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Begins a target's run of one input: `ORVANE_FUZZ_TARGET(name) { ... }`. A fuzzing build makes
// a program of each target, where this is libFuzzer's entry point. Without libFuzzer the
// targets only replay their saved inputs, and one program holds them all (each program would
// parse the same headers and link the same libraries again), so each run gets a name of its own
// and the replay driver picks one by the target's name (ReplayMain.cpp).
#ifdef ORVANE_FUZZ_REPLAY
#define ORVANE_FUZZ_TARGET(name) int orvaneFuzzReplay_##name(const std::uint8_t* data, std::size_t size)
#else
#define ORVANE_FUZZ_TARGET(name)                                                                             \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#endif
