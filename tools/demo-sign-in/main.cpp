// Signs in to a media server once through the app's own sign-in, so that the profile the
// XDG folders name holds the server as the stored, current site and the app starts signed in.
//
//     ORVANE_DEMO_PASSWORD=... orvane-demo-sign-in --kind emby|jellyfin --server URL
//                                                  [--user demo] [--name "Demo library"]
//     ORVANE_DEMO_ARIA2_SECRET=... orvane-demo-sign-in --aria2 URL
//     orvane-demo-sign-in --danmaku URL
//     ORVANE_DEMO_PASSWORD=... orvane-demo-sign-in --webdav URL [--user demo]
//     orvane-demo-sign-in --playlist URL
//     orvane-demo-sign-in --stored-playlist URL
//
// --danmaku stores the address of a comment service (the demo server answers as one), so the
// player's comments come from it.
// --playlist adds an IPTV playlist source ("Demo live TV") through the app's IPTV service.
// --stored-playlist stores a disabled source ("Moved playlist") without downloading its
// playlist, so an address that no longer answers can be tried from the live tab.
// --aria2 stores an aria2 daemon's address for the download page, with auto-connect on and
// the secret in the profile's credential store. --webdav stores a WebDAV share as the current
// drive of the drive tab, its password in the profile's credential store. The password and the secret come
// from the environment, which other users cannot read, rather than from the command line, which they can.
#include "core/database/DataManager.h"
#include "core/registry/BeanContainer.h"
#include "core/storage/AppPaths.h"
#include "core/storage/FileCredentialStore.h"
#include "core/storage/UserDefaults.h"
#include "drives/DriveManager.h"
#include "drives/WebDAV.h"
#include "iptv/IPTVErrorHandler.h"
#include "iptv/IPTVManager.h"
#include "iptv/IPTVService.h"
#include "model/CacheStorage.h"
#include "model/SiteManager.h"
#include "server/LoginManager.h"
#include "server/ServerApiCompat.h"
#include "settings/OtherSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <cstdio>
#include <memory>

using namespace orvane;

namespace {

QCoro::Task<> noWait()
{
    co_return;
}

QCoro::Task<> signIn(LoginManager& login, QString server, QString user, QString password, QString name,
                     ServerType type)
{
    const LoginResult result = co_await login.login(server, user, password, name, type);
    if (result.succeeded()) {
        std::printf("Signed in to %s as \"%s\"\n", qPrintable(server), qPrintable(user));
        QCoreApplication::exit(0);
    } else {
        std::fprintf(stderr, "orvane-demo-sign-in: %s\n", qPrintable(login.errorMessageText()));
        QCoreApplication::exit(1);
    }
}

// Adds the share as the current drive and returns once the list and the password are stored.
int storeWebdav(QCoreApplication& app, const QString& url, const QString& user)
{
    auto storage = std::make_shared<CacheStorage>();
    BeanContainer::shared().setBean<KVStorage>(storage);
    auto drive = std::make_shared<WebDAV>(url, user, qEnvironmentVariable("ORVANE_DEMO_PASSWORD"));
    drive->remark = QStringLiteral("Demo clips");
    DriveManager::shared().add(drive);
    int status = 1;
    // The credential store answers on the event loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        // The list is written once the credential store took the password.
        if (DriveManager::shared().isSaving())
            return;
        status = drive->storedSecrets ? 0 : 1;
        QCoreApplication::exit(status);
    });
    poll.start(20);
    QCoreApplication::exec();
    storage->waitForWrites();
    if (status == 0)
        std::printf("Stored the WebDAV share %s as the current drive\n", qPrintable(url));
    else
        std::fprintf(stderr, "orvane-demo-sign-in: could not store the WebDAV share\n");
    return status;
}

QCoro::Task<> addPlaylist(IPTVService& service, QString url, bool thenExit)
{
    try {
        co_await service.addDataSource(QStringLiteral("Demo live TV"), url);
        std::printf("Added the playlist %s\n", qPrintable(url));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvane-demo-sign-in: the playlist was not added: %s\n",
                     qPrintable(IPTVErrorHandler::describe(error)));
        QCoreApplication::exit(1);
        co_return;
    }
    if (thenExit)
        QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvane-demo-sign-in"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stores a signed-in media-server site for Orvane."));
    parser.addHelpOption();
    const QCommandLineOption kindOption("kind", "The server kind: emby or jellyfin.", "kind", "emby");
    const QCommandLineOption serverOption("server", "The server address.", "url");
    const QCommandLineOption userOption("user", "The user name.", "name", "demo");
    const QCommandLineOption nameOption("name", "The site's name.", "name", "Demo library");
    const QCommandLineOption aria2Option("aria2", "An aria2 daemon's JSON-RPC address to store.", "url");
    const QCommandLineOption danmakuOption("danmaku", "A comment service's address to store.", "url");
    const QCommandLineOption webdavOption("webdav", "A WebDAV share to store as the current drive.", "url");
    const QCommandLineOption playlistOption("playlist", "An IPTV playlist address to add.", "url");
    const QCommandLineOption storedPlaylistOption(
        "stored-playlist", "An IPTV playlist address to store, disabled, without downloading it.", "url");
    parser.addOptions({kindOption, serverOption, userOption, nameOption, aria2Option, danmakuOption,
                       webdavOption, playlistOption, storedPlaylistOption});
    parser.process(app);

    // The password stays in this profile's own file, out of the desktop's keyring, and goes
    // with the profile.
    CredentialStore::installShared(
        std::make_unique<FileCredentialStore>(paths::dataDir() + "/credentials.json"));

    if (parser.isSet(danmakuOption)) {
        OtherSettings::shared().setDanmakuBaseAddress(parser.value(danmakuOption));
        std::printf("Stored the comment service %s\n", qPrintable(parser.value(danmakuOption)));
        if (!parser.isSet(serverOption) && !parser.isSet(aria2Option))
            return 0;
    }

    if (parser.isSet(aria2Option)) {
        UserDefaults& defaults = UserDefaults::standard();
        const QString secret = qEnvironmentVariable("ORVANE_DEMO_ARIA2_SECRET");
        if (!defaults.setValue(QStringLiteral("aria2_url"), parser.value(aria2Option)) ||
            !defaults.setValue(QStringLiteral("aria2_auto_connect"), true) ||
            (!secret.isEmpty() && !CredentialStore::shared().put(QStringLiteral("aria2_secret"), secret))) {
            std::fprintf(stderr, "orvane-demo-sign-in: could not store the aria2 settings\n");
            return 1;
        }
        std::printf("Stored the aria2 daemon %s\n", qPrintable(parser.value(aria2Option)));
        if (!parser.isSet(serverOption))
            return 0;
    }

    if (parser.isSet(webdavOption)) {
        if (const int status = storeWebdav(app, parser.value(webdavOption), parser.value(userOption));
            status != 0)
            return status;
        if (!parser.isSet(serverOption))
            return 0;
    }

    if (parser.isSet(storedPlaylistOption)) {
        try {
            auto source = IPTVManager::shared().addDataSource(QStringLiteral("Moved playlist"),
                                                              parser.value(storedPlaylistOption));
            IPTVManager::shared().toggleDataSource(source);
        } catch (const IPTVManager::SaveError& error) {
            std::fprintf(stderr, "orvane-demo-sign-in: the playlist was not stored: %s\n",
                         qPrintable(error.localizedDescription()));
            return 1;
        }
        std::printf("Stored the playlist %s, disabled\n", qPrintable(parser.value(storedPlaylistOption)));
        if (!parser.isSet(serverOption) && !parser.isSet(playlistOption))
            return 0;
    }

    if (parser.isSet(playlistOption)) {
        IPTVService service;
        QTimer::singleShot(0, &app, [&] { addPlaylist(service, parser.value(playlistOption), true); });
        if (const int code = QCoreApplication::exec(); code != 0 || !parser.isSet(serverOption))
            return code;
    }

    const QString kind = parser.value(kindOption);
    if ((kind != QLatin1String("emby") && kind != QLatin1String("jellyfin")) || !parser.isSet(serverOption)) {
        std::fprintf(stderr, "orvane-demo-sign-in: needs --server and --kind emby or jellyfin\n");
        return 2;
    }
    // A site manager of this scope: its server facade must go while the application object
    // (and the network thread that goes with it) still exists.
    SiteManager sites(
        DataManager::shared(), UserDefaults::standard(),
        [](SiteModel::SiteType type, const QMap<QString, QString>& params) -> std::shared_ptr<IApiCompat> {
            return makeServerApiCompat(type, params);
        });
    LoginManager login(sites, {.facades = {}, .wait = &noWait, .titleFetcher = {}});

    const ServerType type = kind == QLatin1String("emby") ? ServerType::emby : ServerType::jellyfin;
    QTimer::singleShot(0, &app, [&] {
        signIn(login, parser.value(serverOption), parser.value(userOption),
               qEnvironmentVariable("ORVANE_DEMO_PASSWORD"), parser.value(nameOption), type);
    });
    return QCoreApplication::exec();
}
