// Runs one fuzz target once over every file of the folders (or files) named on the command
// line, for builds without libFuzzer: `fuzz_replay <target> <folder or file>...`. A broken
// property aborts, which fails the test.

#include "FuzzTarget.h"
#include "FuzzTargetList.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

// Every target's run, under the name ORVANE_FUZZ_TARGET gives it in this build.
#define ORVANE_FUZZ_REPLAY_DECLARE(name)                                                                     \
    int orvaneFuzzReplay_##name(const std::uint8_t* data, std::size_t size);
ORVANE_FUZZ_TARGETS(ORVANE_FUZZ_REPLAY_DECLARE)
#undef ORVANE_FUZZ_REPLAY_DECLARE

namespace {

struct ReplayTarget
{
    const char* name;
    int (*run)(const std::uint8_t* data, std::size_t size);
};

#define ORVANE_FUZZ_REPLAY_ENTRY(name) ReplayTarget{#name, &orvaneFuzzReplay_##name},
constexpr std::array replayTargets{ORVANE_FUZZ_TARGETS(ORVANE_FUZZ_REPLAY_ENTRY)};
#undef ORVANE_FUZZ_REPLAY_ENTRY

QStringList inputFiles(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile())
        return {path};
    QStringList files;
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // README files describe a folder; they are not inputs.
    files.removeIf(
        [](const QString& file) { return QFileInfo(file).fileName().startsWith(QLatin1String("README")); });
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    const auto target =
        std::find_if(replayTargets.begin(), replayTargets.end(), [&](const ReplayTarget& each) {
            return argc > 1 && std::strcmp(each.name, argv[1]) == 0;
        });
    if (target == replayTargets.end()) {
        std::fprintf(stderr, "usage: %s <target> <folder or file>...; the targets:", argv[0]);
        for (const ReplayTarget& each : replayTargets)
            std::fprintf(stderr, " %s", each.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    LLVMFuzzerInitialize(&argc, &argv);
    int count = 0;
    for (int i = 2; i < argc; ++i) {
        for (const QString& name : inputFiles(QString::fromLocal8Bit(argv[i]))) {
            QFile file(name);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(name));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            std::fprintf(stderr, "%s\n", qPrintable(name));
            target->run(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
            ++count;
        }
    }
    std::printf("%d inputs replayed\n", count);
    return 0;
}
