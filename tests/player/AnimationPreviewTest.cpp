// The loading animations: the loader over the bundled resources, files and a loopback
// server; the loading view's source and the preview sheet offscreen.
#include "PlayerStage.h"

#include "core/storage/AppPaths.h"
#include "core/storage/UserDefaults.h"
#include "settings-pages/LoadingAnimationSource.h"
#include "settings/AnimationLoader.h"
#include "settings/AppearancesSettings.h"
#include "support/FixtureHttpServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <QCoro/QCoroTask>

using namespace orvane;
using test::FixtureHttpServer;
using test::PlayerStage;
using test::waitUntil;

namespace {

// Checks the loading animations at three levels: the loader alone, the source that turns the
// settings into something to show, and the preview sheet in QML on top of both. Each test builds
// its own settings and loader over a temporary folder, so neither preferences nor downloads carry
// over. Loader tasks are awaited into plain results, while the source and the sheet follow the
// settings by themselves, so their tests change a setting and then poll. The two documents differ
// so that a test can tell which of them was fetched.
const QByteArray animation = R"({"v":"5.5.2","fr":30,"ip":0,"op":30,"w":64,"h":64,"layers":[]})";
const QByteArray otherAnimation = R"({"v":"5.5.2","fr":25,"ip":0,"op":50,"w":32,"h":32,"layers":[]})";

// Settings over a preference file of their own, and a loader with its own download folder.
struct Animations
{
    // Comes first because the members below build their paths from it; it is also destroyed last,
    // so the files outlive the settings and the loader that use them.
    QTemporaryDir folder;
    UserDefaults prefs{folder.path() + "/prefs.json"};
    AppearancesSettings settings{prefs};
    AnimationLoader loader{AppearancesSettings::defaultResourceFolder(), folder.path() + "/cache"};

    // Short enough for a stalled download to fail well within the 20 seconds that await() allows.
    Animations() { loader.setTransferTimeout(500); }

    // Returns the full path. The file is closed when the local QFile goes away, so the bytes are
    // written out before the caller uses the path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.path() + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Runs a loader task to its answer. With no answer after 20 seconds it records a failure and
    // returns a default Result, so the caller carries on to its own checks.
    AnimationLoader::Result await(QCoro::Task<AnimationLoader::Result> task)
    {
        // Empty means no answer yet, which keeps that apart from an answer that carries an error.
        std::optional<AnimationLoader::Result> result;
        QCoro::connect(std::move(task), &loader, [&](AnimationLoader::Result answer) { result = answer; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, std::chrono::seconds(20)));
        return result.value_or(AnimationLoader::Result{});
    }
};

// An empty optional never equals an enum value, so comparing with an expected error also fails
// when there was no error.
std::optional<AnimationError> errorOf(const AnimationLoader::Result& result)
{
    return result.error;
}

TEST(AnimationLoader, BundledAnimations)
{
    Animations animations;
    // Bundled names are answered directly, without a task to await.
    const AnimationLoader::Result sandClock = animations.loader.builtin(QStringLiteral("loading-sandclock"));
    EXPECT_FALSE(sandClock.error);
    EXPECT_EQ(sandClock.source, QUrl(QStringLiteral("qrc:/resources/loading-sandclock.json")));
    EXPECT_EQ(animations.loader.fallback(), sandClock.source);
    // Names with a path in them get the same answer as an unknown or empty one.
    for (const char* name : {"no-such-animation", "", "../device_emby", "sub/loading-sandclock"})
        EXPECT_EQ(errorOf(animations.loader.builtin(QString::fromLatin1(name))), AnimationError::FileNotFound)
            << name;
    // Every bundled animation is a document the loader accepts.
    for (const QString& name : animations.settings.builtinAnimationNames()) {
        // QFile takes the ":/" form of a resource path where QUrl takes "qrc:/"; both lead to the
        // same bundled file.
        QFile file(QStringLiteral(":/resources/") + name + QStringLiteral(".json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_TRUE(AnimationLoader::isAnimationDocument(file.readAll())) << name.toStdString();
    }
}

TEST(AnimationLoader, Files)
{
    Animations animations;
    const QString good = animations.write("good.json", animation);
    // Nothing readable at the path is FileNotFound, and a folder counts as that too; a file that
    // can be read but holds no animation is InvalidFormat. The last case shows that a "layers"
    // array alone does not make a document an animation.
    const struct
    {
        const char* name;
        QString path;
        std::optional<AnimationError> error;
    } cases[] = {
        {"an animation", good, std::nullopt},
        {"missing", animations.folder.path() + "/missing.json", AnimationError::FileNotFound},
        {"empty path", QString(), AnimationError::FileNotFound},
        {"a folder", animations.folder.path(), AnimationError::FileNotFound},
        {"a text file", animations.write("notes.txt", "just some words"), AnimationError::InvalidFormat},
        {"JSON but no animation", animations.write("other.json", R"({"layers":[]})"),
         AnimationError::InvalidFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AnimationLoader::Result result = animations.await(animations.loader.file(c.path));
        EXPECT_EQ(result.error, c.error);
        // A local file is shown from where it lies, not from a copy in the cache folder.
        if (!c.error) {
            EXPECT_EQ(result.source, QUrl::fromLocalFile(good));
        }
    }
}

TEST(AnimationLoader, Downloads)
{
    Animations animations;
    FixtureHttpServer server;
    server.on("GET", "/a.json", test::HttpResponse{.body = animation});
    server.on("GET", "/page.html", test::HttpResponse{.body = "<html>no animation</html>"});
    // Never completes, so it is the loader's transfer time-out that has to end it.
    test::HttpResponse stalled;
    stalled.stall = true;
    server.on("GET", "/stalled.json", stalled);
    // One byte over the limit. The body is only spaces, so InvalidFormat would mean that the
    // content was judged; the expected NetworkError shows that the size stops it first.
    server.on("GET", "/huge.json",
              test::HttpResponse{.body = QByteArray(AnimationLoader::maximumBytes + 1, ' ')});
    // The three errors mark how far a download got: InvalidURL for an address that is not http,
    // NetworkError for a transfer that did not succeed, InvalidFormat for a body that arrived but
    // is no animation.
    const struct
    {
        const char* name;
        QString url;
        std::optional<AnimationError> error;
    } cases[] = {
        {"an animation", server.url("/a.json").toString(), std::nullopt},
        {"no animation", server.url("/page.html").toString(), AnimationError::InvalidFormat},
        {"not found", server.url("/missing.json").toString(), AnimationError::NetworkError},
        {"stalled", server.url("/stalled.json").toString(), AnimationError::NetworkError},
        {"too large", server.url("/huge.json").toString(), AnimationError::NetworkError},
        {"empty", QString(), AnimationError::InvalidURL},
        {"not http", QStringLiteral("file:///etc/passwd"), AnimationError::InvalidURL},
        {"no address", QStringLiteral("not a url"), AnimationError::InvalidURL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AnimationLoader::Result result = animations.await(animations.loader.url(c.url, nullptr));
        EXPECT_EQ(result.error, c.error);
        if (!c.error) {
            // Kept under a hash of the address, and served from the cache afterwards.
            ASSERT_TRUE(result.source.isLocalFile());
            // 64 hex digits are 256 bits. Nothing of the address itself ends up in the file name,
            // so its slashes or query cannot affect the path.
            const QString name = QFileInfo(result.source.toLocalFile()).fileName();
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}\\.json$")).match(name).hasMatch())
                << name.toStdString();
            QFile kept(result.source.toLocalFile());
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), animation);
            // The same source alone would prove little, since a second download would land under
            // the same name; the request count must stand still as well.
            const qsizetype asked = server.requestsTo("/a.json").size();
            EXPECT_EQ(animations.await(animations.loader.url(c.url, nullptr)).source, result.source);
            EXPECT_EQ(server.requestsTo("/a.json").size(), asked);
        }
    }
}

// A quiet source shows the fallback when its first choice is unknown or would need a download;
// only a later change makes it fetch.
TEST(LoadingAnimationSource, QuietFirstChoiceFetchesNothing)
{
    Animations animations;
    FixtureHttpServer server;
    server.on("GET", "/a.json", test::HttpResponse{.body = animation});
    const QUrl sandClock = animations.loader.fallback();

    // Set before the source exists, so that it is the source's first choice and not a change.
    animations.settings.setBuiltinAnimationName(QStringLiteral("no-such-animation"));
    {
        // The scope ends this source before the address is set below. Still alive, it would see
        // that as a change and might send a request, and the count of 0 would no longer speak for
        // the second source alone.
        LoadingAnimationSource unknown(animations.settings, animations.loader);
        unknown.setQuiet(true);
        EXPECT_EQ(unknown.source(), sandClock);
        EXPECT_EQ(unknown.animationWidth(), 256);
        EXPECT_EQ(unknown.animationHeight(), 256);
    }

    animations.settings.setAnimationURL(server.url("/a.json").toString());
    animations.settings.setAnimationSourceType(AnimationSourceType::Url);
    LoadingAnimationSource fromUrl(animations.settings, animations.loader);
    fromUrl.setQuiet(true);
    EXPECT_EQ(fromUrl.source(), sandClock);
    // A condition that never holds makes this a plain pause, time for an unwanted request to reach
    // the server.
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(server.requestCount(), 0);
    // A change while it shows fetches the new address.
    animations.settings.setAnimationURL(server.url("/a.json?again").toString());
    // The fallback is a qrc address, so a local file means that the download has arrived.
    ASSERT_TRUE(waitUntil([&] { return fromUrl.source().isLocalFile(); }));
    EXPECT_TRUE(fromUrl.errorMessage().isEmpty());
}

// Two fetches overlap and the one asked for first is the slower; its outcome must not replace what
// the second one brought.
TEST(LoadingAnimationSource, TheLatestChangeWins)
{
    Animations animations;
    FixtureHttpServer server;
    test::HttpResponse slow{.body = animation};
    slow.delay = std::chrono::milliseconds(800);
    server.on("GET", "/slow.json", slow);
    server.on("GET", "/fast.json", test::HttpResponse{.body = otherAnimation});
    LoadingAnimationSource source(animations.settings, animations.loader);
    source.setQuiet(true);
    // The source already exists here, so these are changes it reacts to, quiet or not.
    animations.settings.setAnimationSourceType(AnimationSourceType::Url);
    animations.settings.setAnimationURL(server.url("/slow.json").toString());
    animations.settings.setAnimationURL(server.url("/fast.json").toString());
    ASSERT_TRUE(waitUntil([&] { return source.source().isLocalFile(); }));
    const QUrl fast = source.source();
    // The older fetch answers later and is dropped.
    ASSERT_TRUE(server.waitForRequests(2));
    // Longer than the 800 ms delay, so whatever the slow fetch comes to has happened before the
    // source is checked again.
    waitUntil([] { return false; }, std::chrono::milliseconds(1200));
    EXPECT_EQ(source.source(), fast);
    // The file name is only a hash, so the content has to tell which document is shown.
    QFile shown(fast.toLocalFile());
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    EXPECT_EQ(shown.readAll(), otherAnimation);
}

// The sheet on the stage, over the test's settings.
struct Sheet
{
    // The order matters: the source works on the settings and loader above it, and the stage,
    // whose QML holds a pointer to the source, is destroyed first.
    Animations animations;
    LoadingAnimationSource source{animations.settings, animations.loader};
    std::unique_ptr<PlayerStage> stage;

    // Kept apart from construction so that a test can put its settings in place before the sheet
    // is presented. The sheet only asks to be closed; the root item answers by clearing
    // "presented", which is the flag the tests read.
    void open()
    {
        stage = std::make_unique<PlayerStage>(
            "import Orvane.Settings\n"
            "Item {\n"
            "  id: root\n"
            "  width: 1920; height: 1080\n"
            "  required property var animationSource\n"
            "  property bool presented: true\n"
            "  AnimationPreviewSheet {\n"
            "    objectName: 'sheet'\n"
            "    isPresented: root.presented\n"
            "    animationSource: root.animationSource\n"
            "    onCloseRequested: root.presented = false\n"
            "  }\n"
            "}\n",
            QVariantMap{{"animationSource", QVariant::fromValue<QObject*>(&source)}});
    }
    QQuickItem* item(const char* name) const { return stage->item(QString::fromLatin1(name)); }
    // Waits for success or failure alike. It is true at once when nothing is loading, so call it
    // after the step that starts a load.
    bool settled() const
    {
        return waitUntil([&] { return !source.isLoading(); }, std::chrono::seconds(20));
    }
    QString error() const { return item("errorText")->property("text").toString(); }
};

TEST(AnimationPreviewSheet, ShowsTheAnimationOrWhyNot)
{
    FixtureHttpServer server;
    server.on("GET", "/a.json", test::HttpResponse{.body = animation});
    server.on("GET", "/page.html", test::HttpResponse{.body = "<html></html>"});
    const QString prefix = QStringLiteral("The animation could not be loaded: ");
    const struct
    {
        const char* name;
        AnimationSourceType type;
        QString value;
        QString error; // empty: the animation plays
    } cases[] = {
        {"bundled", AnimationSourceType::Builtin, QStringLiteral("loading-sandclock"), {}},
        {"unknown bundled", AnimationSourceType::Builtin, QStringLiteral("nope"),
         prefix + "The animation file cannot be found"},
        {"missing file", AnimationSourceType::File, QStringLiteral("/no/such/file.json"),
         prefix + "The animation file cannot be found"},
        {"empty address", AnimationSourceType::Url, QString(), prefix + "The URL is not valid"},
        {"downloaded", AnimationSourceType::Url, server.url("/a.json").toString(), {}},
        {"no animation there", AnimationSourceType::Url, server.url("/page.html").toString(),
         prefix + "The animation file is not valid"},
        {"download fails", AnimationSourceType::Url, server.url("/missing.json").toString(),
         prefix + "Loading over the network failed"},
    };
    // A fresh sheet for each case, so that no cached download or earlier error shows through.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sheet;
        sheet.animations.settings.setAnimationSourceType(c.type);
        if (c.type == AnimationSourceType::Builtin)
            sheet.animations.settings.setBuiltinAnimationName(c.value);
        else if (c.type == AnimationSourceType::File)
            sheet.animations.settings.setAnimationFilePath(c.value);
        else
            sheet.animations.settings.setAnimationURL(c.value);
        sheet.open();
        ASSERT_TRUE(sheet.settled());
        if (c.error.isEmpty()) {
            QQuickItem* view = sheet.item("animationView");
            // A settled source does not mean that the view has built its item yet.
            ASSERT_TRUE(waitUntil([&] { return view->property("item").value<QObject*>() != nullptr; }));
            // The downloaded document gives its size as 64 by 64, yet the view is 256 wide: the
            // size does not come from the document.
            EXPECT_EQ(view->width(), 256);
            EXPECT_FALSE(sheet.item("errorView")->isVisible());
        } else {
            EXPECT_TRUE(sheet.item("errorView")->isVisible());
            EXPECT_EQ(sheet.error(), c.error);
        }
        // One picture of each outcome: "bundled" is saved as animation-preview-sheet and "no
        // animation there", a Url case, as animation-preview-error. QByteArray compares the text
        // where two char pointers would compare addresses.
        if (QByteArray(c.name) == "bundled" || QByteArray(c.name) == "no animation there")
            sheet.stage->grab(QStringLiteral("animation-preview-%1")
                                  .arg(c.type == AnimationSourceType::Url ? "error" : "sheet"));
    }
}

TEST(AnimationPreviewSheet, ReopeningLoadsAgainAndCloseClearsTheFlag)
{
    Sheet sheet;
    sheet.open();
    ASSERT_TRUE(sheet.settled());
    QQuickItem* sheetItem = sheet.item("sheet");
    sheetItem->setProperty("isPresented", false);
    // No wait stands between this write and the checks below, so loading has to begin within the
    // write itself.
    sheetItem->setProperty("isPresented", true);
    // Shown again: the indicator first, then the animation.
    EXPECT_TRUE(sheet.source.isLoading());
    EXPECT_TRUE(sheet.item("loadingIndicator")->isVisible());
    EXPECT_EQ(sheet.item("loadingText")->property("text").toString(), QStringLiteral("Loading…"));
    ASSERT_TRUE(sheet.settled());
    EXPECT_FALSE(sheet.item("loadingIndicator")->isVisible());

    // Enter on the close button, Escape and the remote's Back each close it.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Back}) {
        SCOPED_TRACE(key);
        sheet.stage->root()->setProperty("presented", true);
        // The sheet's own flag was written directly above, so it is raised by hand as well and
        // does not depend on following the root's.
        sheetItem->setProperty("isPresented", true);
        ASSERT_TRUE(sheet.settled());
        // Return goes to the focused item, so the button must have the focus before the key is
        // sent.
        ASSERT_TRUE(sheet.stage->focused(QStringLiteral("closeButton")));
        sheet.stage->press(key);
        EXPECT_FALSE(sheet.stage->root()->property("presented").toBool());
    }
}

} // namespace
