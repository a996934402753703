// The main of every test program: an offscreen QGuiApplication, temporary XDG folders and an
// in-memory credential store.
#include "core/platform/UiLanguage.h"
#include "core/storage/MemoryCredentialStore.h"
#include "support/ForkServer.h"
#include "support/Sanitizers.h"
#include "support/TestTimeLimit.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <clocale>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

void setIfUnset(const char* name, const QByteArray& value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

// The home and XDG folders under `root`, where tests keep every file they write.
void useHome(const QString& root)
{
    const QByteArray path = root.toUtf8();
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/config");
    qputenv("XDG_DATA_HOME", path + "/data");
    qputenv("XDG_CACHE_HOME", path + "/cache");
    qputenv("XDG_RUNTIME_DIR", path + "/runtime");
}

// Each test starts in empty folders of its own, as it does in a process of its own. When a
// program runs its tests in one process, every test after the first gets a new home; the
// earlier ones stay until the program ends, since a shared instance made by an earlier test
// still writes where it was made. The folders belong to main: gtest deletes its listeners
// at exit, which a death test's child reaches too, and must not remove them there.
class HomePerTest : public testing::EmptyTestEventListener
{
public:
    explicit HomePerTest(std::vector<std::unique_ptr<QTemporaryDir>>& homes)
        : homes_(homes)
    {}

private:
    void OnTestStart(const testing::TestInfo&) override
    {
        if (!used_) {
            used_ = true;
            return;
        }
        auto home = std::make_unique<QTemporaryDir>();
        if (home->isValid())
            useHome(home->path());
        homes_.push_back(std::move(home));
    }

    std::vector<std::unique_ptr<QTemporaryDir>>& homes_;
    bool used_ = false;
};

// Each test's time limit counts from its own start.
class TestStart : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override { orvane::test::markTestStart(); }
};

} // namespace

#if defined(ORVANE_TEST_ADDRESS_SANITIZER)
// Leaks inside system libraries that tests cannot free: the session-bus connection libdbus
// keeps for the process, the screen-resources cache libXrandr fills when the xcb platform
// queries outputs, SDL's joystick state, libmpv's scripts' allocations, libvlc's, and what
// the initialisers of a library allocate while the dynamic loader loads it. Qt Quick's image
// and texture caches are left at exit as rings of blocks pointing at each other (decoded and
// drawn images, their paint engines, the textures made of them), every one of them reported
// as an indirect leak with no direct one above it; they are named by the functions that make
// images, paint into them and turn them into textures (an image the network reader decodes
// has no named frame of the cache above it). A leak of ours still shows: an object of ours that nothing frees
// is a direct leak allocated by our own code, and a ring of our own objects has our frames.
constexpr const char* kLeakSuppressions = "leak:libdbus-1.so\n"
                                          "leak:libXrandr.so\n"
                                          "leak:libSDL2-2.0.so\n"
                                          "leak:libmpv.so\n"
                                          "leak:libvlc.so\n"
                                          "leak:libvlccore.so\n"
                                          "leak:/vlc/plugins/\n"
                                          "leak:ld-linux-x86-64.so.2\n"
                                          "leak:QQuickPixmap::load\n"
                                          "leak:/qt6/plugins/imageformats/\n"
                                          "leak:QImageData::create\n"
                                          "leak:QImage::paintEngine\n"
                                          "leak:QRasterPaintEngine::\n"
                                          "leak:QPixmap::fromImage\n"
                                          "leak:QSGRenderContext::textureForFactory\n"
                                          "leak:QQuickImage::updatePaintNode\n"
                                          "leak:QQuickBorderImage::updatePaintNode\n";

extern "C" const char* __lsan_default_suppressions()
{
    return kLeakSuppressions;
}

// Leak reports need whole allocation stacks: with the fast unwinder an allocation made in a
// library built without frame pointers keeps only its first frame, which no suppression can
// name. The programs the full unwinder makes too slow (OpenGL under Xvfb, the answer
// readers' exhaustive cuts) are given the fast one by ctest.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

// A library unloaded before the leak check (libvlc's plugins, Mesa's driver) leaves its
// allocations with no module to name. Tests keep every library loaded to the end.
extern "C" int dlclose(void*)
{
    return 0;
}

namespace {

// The programs tests start (the app, the demo server) are checked for memory errors but not
// for leaks: most draw with Mesa's OpenGL under Xvfb, which the full unwinder slows past the
// tests' limits, and with the fast one their leak stacks cannot be named. What they run is
// leak-checked in the test programs that host the same code.
void keepChildProgramsFromLeakChecks()
{
    setIfUnset("ASAN_OPTIONS", "detect_leaks=0");
}

// An engine whose own thread lets it go last is handed to the GUI thread to be deleted, on
// the application object's next turns. A test that ends just then would leave it to the leak
// check: the calls queued on the application object for a moment after the tests run, as
// the app's next turns would run them.
void letTheLastTurnsRun(QGuiApplication& app)
{
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::sendPostedEvents(&app, QEvent::MetaCall);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    QCoreApplication::sendPostedEvents(&app, QEvent::MetaCall);
}

} // namespace
#endif

int main(int argc, char** argv)
{
    // A copy serving forked tests (orvane_test_launch) comes back here in each child, with
    // that test's arguments. They outlive the application, which keeps argc and argv.
    std::vector<std::string> forkedArguments;
    std::vector<char*> forkedArgv;
    if (argc == 3 && orvane::test::kServeOption == argv[1]) {
        auto arguments = orvane::test::serveForkedTests(argv[2]);
        if (!arguments)
            return 0;
        forkedArguments = std::move(*arguments);
        for (std::string& argument : forkedArguments)
            forkedArgv.push_back(argument.data());
        forkedArgv.push_back(nullptr);
        argc = static_cast<int>(forkedArguments.size());
        argv = forkedArgv.data();
    }

    testing::InitGoogleTest(&argc, argv);
    orvane::test::takeTestTimeLimit(argc, argv);
    // Listing runs without the test environment; creating the application would abort. The
    // flag is read back from gtest: InitGoogleTest has taken it out of argv.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    setIfUnset("QT_QPA_PLATFORM", "offscreen");
    setIfUnset("QT_QUICK_BACKEND", "software");
    // Where fixtures live and where tests may keep what they build.
    setIfUnset("ORVANE_TEST_DATA", ORVANE_SOURCE_DIR "/tests/fixtures");
    setIfUnset("ORVANE_TEST_BUILD", ORVANE_BINARY_DIR);

    // The first test's home, set before the application starts.
    std::vector<std::unique_ptr<QTemporaryDir>> homes;
    homes.push_back(std::make_unique<QTemporaryDir>());
    if (!homes.front()->isValid())
        return 2;
    useHome(homes.front()->path());
#if defined(ORVANE_TEST_ADDRESS_SANITIZER)
    keepChildProgramsFromLeakChecks();
#endif

    QGuiApplication app(argc, argv);
    // libmpv needs the C numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    // Shown texts in English whatever the machine's locale: a test wanting Chinese says so
    // (support/LanguageScope.h).
    orvane::UiLanguage::shared().setLanguage(orvane::UiLanguage::Language::English);
    // No test may reach the user's keyring or leave secrets in files it did not ask for.
    orvane::CredentialStore::installShared(std::make_unique<orvane::MemoryCredentialStore>());
    testing::UnitTest::GetInstance()->listeners().Append(new HomePerTest(homes));
    testing::UnitTest::GetInstance()->listeners().Append(new TestStart);
    const int result = RUN_ALL_TESTS();
#if defined(ORVANE_TEST_ADDRESS_SANITIZER)
    letTheLastTurnsRun(app);
#endif
    return result;
}
