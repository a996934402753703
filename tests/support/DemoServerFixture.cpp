/*
 * Turns the options into a command line for the demo server program and hands it to a
 * ProcessFixture that the caller owns. The port is not known yet here, so the arguments come from
 * a function that takes it.
 */
#include "support/DemoServerFixture.h"

namespace orvane::test {

QString demoServerPassword()
{
    return QStringLiteral("demo-test-password");
}

std::unique_ptr<ProcessFixture> startDemoServer(const DemoServerOptions& options)
{
    ProcessFixture::Launch launch;
    launch.program = QStringLiteral(ORVANE_DEMO_SERVER);
    // Holds its own copy of the options, which stays valid however late the arguments are asked
    // for.
    launch.arguments = [options](quint16 port) {
        QStringList arguments{"--kind",      options.kind,
                              "--port",      QString::number(port),
                              "--items",     QString::number(options.items),
                              "--seed",      QString::number(options.seed),
                              "--media-dir", QStringLiteral(ORVANE_BINARY_DIR "/demo-media")};
        if (!options.serverVersion.isEmpty())
            arguments << QStringLiteral("--server-version") << options.serverVersion;
        if (options.failStreams)
            arguments.append(QStringLiteral("--fail-streams"));
        if (options.endlessLists)
            arguments.append(QStringLiteral("--endless-lists"));
        return arguments;
    };
    // From the same function tests sign in with, so both sides agree.
    launch.environment.insert(QStringLiteral("ORVANE_DEMO_PASSWORD"), demoServerPassword());
    launch.startTimeout = std::chrono::minutes(5);
    return std::make_unique<ProcessFixture>(std::move(launch));
}

} // namespace orvane::test
