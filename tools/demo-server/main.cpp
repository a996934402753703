// A sample media server on 127.0.0.1 for trying the app and for its interface tests: a
// generated library answered the way an Emby or a Jellyfin server answers.
//
//     orvane-demo-server [--kind emby|jellyfin] [--port 8096] [--items 300] [--seed 1]
//                        [--user demo] [--media-dir DIR] [--port-file FILE] [--fail-streams]
//                        [--endless-lists]
//
// The password is ORVANE_DEMO_PASSWORD's (the environment, unlike the command line, is not
// readable by other users); without it a random one is made and printed. Stops on SIGINT or
// SIGTERM.
#include "DemoClips.h"
#include "DemoLibrary.h"
#include "DemoServer.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QSaveFile>

#include <csignal>
#include <cstdio>
#include <exception>
#include <pthread.h>
#include <thread>

using namespace orvane::demo;

namespace {

// Draws 12 characters from the system's random source, which needs no seed, so --seed has no
// influence on the password. The alphabet leaves out l, I, O, 0 and 1, which are easily misread
// when copied from the terminal.
QString randomPassword()
{
    static const char letters[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString password;
    // sizeof counts the closing null character as well: the array has 58 bytes, so bounded(57)
    // gives 0 to 56 and cannot pick the terminator.
    for (int i = 0; i < 12; ++i)
        password += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return password;
}

// QSaveFile writes to a temporary file that commit() renames into place, so a script polling for
// the path finds a complete line such as "8096" rather than a half-written one. When an earlier
// step fails, commit() is skipped and an existing file at the path stays as it was.
bool writePortFile(const QString& path, int port)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(port) + '\n') > 0 &&
           file.commit();
}

// Only prints; the caller picks the exit status, which in main() is 2 for bad arguments and 1 for
// a step that failed.
void fail(const QString& message)
{
    std::fprintf(stderr, "orvane-demo-server: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[])
{
    // SIGINT and SIGTERM go to one thread that stops the server; every thread, Qt's
    // own included, inherits the blocked set from here.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Has to come before anything that may start a thread. A signal arriving before the stopper
    // thread runs stays pending and is taken by its sigwait(), so it does not cut the making of
    // the clips short.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Pictures are drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor loads the platform plugin, so QT_QPA_PLATFORM has to be set by now.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("orvane-demo-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A sample media server on 127.0.0.1 for trying Orvane."));
    parser.addHelpOption();
    const QCommandLineOption kindOption("kind", "The server kind: emby or jellyfin.", "kind", "emby");
    const QCommandLineOption portOption("port", "The port on 127.0.0.1; 0 picks a free one.", "port", "8096");
    const QCommandLineOption itemsOption("items", "How many films and series.", "count", "300");
    const QCommandLineOption seedOption("seed", "The seed the library is made from.", "seed", "1");
    const QCommandLineOption userOption("user", "The user name to sign in with.", "name", "demo");
    const QCommandLineOption mediaOption("media-dir", "Where the clips are made and kept.", "dir",
                                         QStringLiteral(ORVANE_DEMO_MEDIA_DIR));
    const QCommandLineOption portFileOption("port-file", "A file to write the port to once listening.",
                                            "file");
    const QCommandLineOption versionOption("server-version",
                                           "The version the server gives; a Jellyfin server before 10.9 "
                                           "serves the user's lists only below /Users/{id}.",
                                           "version");
    const QCommandLineOption clipsOnlyOption("make-clips",
                                             "Make the missing clips, then exit without serving.");
    const QCommandLineOption failStreamsOption("fail-streams",
                                               "Answer every stream request with 404 (for tests).");
    const QCommandLineOption endlessListsOption(
        "endless-lists", "Answer every list request with a body that never ends (for tests).");
    parser.addOptions({kindOption, portOption, itemsOption, seedOption, userOption, mediaOption,
                       portFileOption, versionOption, clipsOnlyOption, failStreamsOption,
                       endlessListsOption});
    // Exits the process itself after --help or on an unknown option.
    parser.process(app);

    const QString kindName = parser.value(kindOption);
    if (kindName != QLatin1String("emby") && kindName != QLatin1String("jellyfin")) {
        fail(QStringLiteral("--kind is emby or jellyfin"));
        return 2;
    }
    bool portOk = false;
    bool itemsOk = false;
    bool seedOk = false;
    const int port = parser.value(portOption).toInt(&portOk);
    const int items = parser.value(itemsOption).toInt(&itemsOk);
    const quint32 seed = parser.value(seedOption).toUInt(&seedOk);
    // The ok flags also turn false on overflow, for example --seed 4294967296. Port 0 is let
    // through because it asks for a free port.
    if (!portOk || port < 0 || port > 65535 || !itemsOk || items < 1 || items > 100000 || !seedOk) {
        fail(QStringLiteral("--port, --items or --seed is not a number in range"));
        return 2;
    }
    // A variable that is set but empty counts as missing, so the password cannot end up empty.
    const bool givenPassword = !qEnvironmentVariableIsEmpty("ORVANE_DEMO_PASSWORD");
    const QString password = givenPassword ? qEnvironmentVariable("ORVANE_DEMO_PASSWORD") : randomPassword();

    QList<DemoClip> clips;
    try {
        const QString folder = QDir(parser.value(mediaOption)).absolutePath();
        // Only decides whether to print the notice: the first missing clip prints it and ends the
        // loop. The flush shows it before the work starts even when stdout is a pipe.
        for (const DemoClip& clip : DemoClips::specifications()) {
            if (!QFileInfo::exists(folder + QLatin1Char('/') + clip.fileName)) {
                std::printf("Making the demo clips in %s (first start only)...\n", qPrintable(folder));
                std::fflush(stdout);
                break;
            }
        }
        clips = DemoClips::prepare(folder);
    } catch (const std::exception& error) {
        fail(QString::fromLocal8Bit(error.what()));
        return 1;
    }
    // Placed after prepare(), so a clip that cannot be made still gives status 1, and before
    // bind(), so no port is taken.
    if (parser.isSet(clipsOnlyOption))
        return 0;

    DemoLibrary::Options libraryOptions;
    libraryOptions.kind = kindName == QLatin1String("emby") ? ServerKind::emby : ServerKind::jellyfin;
    libraryOptions.seed = seed;
    libraryOptions.items = items;
    // Emptied first so that the entries added below match the clips one to one, in the same order.
    libraryOptions.clipTicks.clear();
    for (const DemoClip& clip : clips)
        libraryOptions.clipTicks.append(clip.runTimeTicks());
    DemoLibrary library(libraryOptions);

    // The server keeps a reference to the library, which must therefore be declared before it. The
    // braces fill DemoServer::Options by position, and swapping the two bools at the end would
    // still compile.
    DemoServer server(library, clips,
                      {parser.value(userOption), password, parser.value(versionOption),
                       parser.isSet(failStreamsOption), parser.isSet(endlessListsOption)});
    // From here on *bound is the port to report, since with --port 0 it differs from the one asked
    // for.
    const std::optional<int> bound = server.bind(QStringLiteral("127.0.0.1"), port);
    if (!bound) {
        fail(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port));
        return 1;
    }
    server.print(QStringLiteral("Orvane demo server (%1, seed %2): %3 items in %4 libraries")
                     .arg(kindName)
                     .arg(seed)
                     .arg(library.itemCount())
                     .arg(library.folders().size()));
    // The password is shown only when it was made here; one from the environment stays out of the
    // output.
    server.print(
        QStringLiteral("Listening on http://127.0.0.1:%1 - sign in as \"%2\"%3")
            .arg(*bound)
            .arg(parser.value(userOption))
            .arg(givenPassword ? QString() : QStringLiteral(" with the password \"%1\"").arg(password)));
    // Done before the stopper thread starts: returning while a std::thread is still joinable would
    // end the process through std::terminate.
    if (parser.isSet(portFileOption) && !writePortFile(parser.value(portFileOption), *bound)) {
        fail(QStringLiteral("cannot write the port file"));
        return 1;
    }

    // The set is captured by value and the server by reference, so the thread must be joined
    // before the server is destroyed.
    std::thread stopper([&server, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        server.stop();
    });
    // Blocks the main thread until the stopper calls stop() or serving fails.
    const bool served = server.serve();
    // Wakes the stopper when serving ended by itself.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // After a Ctrl+C the stopper is already past sigwait(); the extra SIGTERM then does nothing,
    // as that thread has it blocked.
    stopper.join();
    server.print(QStringLiteral("Stopped."));
    return served ? 0 : 1;
}
