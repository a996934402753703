// The sign-in form offscreen, driven with the remote's keys, over the real login manager, a
// site store in a temporary folder and a loopback fixture server standing in for the media
// server.

#include "HeldGate.h"

#include "model/ServerFixtures.h"
#include "settings-pages/ProductInfo.h"
#include "support/BackStage.h"
#include "support/ClosedPort.h"
#include "support/FixtureHttpServer.h"
#include "support/LanguageScope.h"
#include "support/QuickItems.h"
#include "support/ScreenGrab.h"
#include "support/ShownTexts.h"
#include "support/Wait.h"

#include "components/DismissalClock.h"
#include "core/database/DataManager.h"
#include "core/registry/BeanContainer.h"
#include "core/storage/UserDefaults.h"
#include "model/SiteManager.h"
#include "server/LoginManager.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDesktopServices>
#include <QJSValue>
#include <QLocale>
#include <QQmlContext>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <map>

using namespace orvane;
using namespace std::chrono_literals;
using Response = test::FixtureHttpServer::Response;
using test::readProperty;

namespace {

// The Emby path carries the /emby prefix and the Jellyfin one does not, so a test registers its
// response on the path of the server type it signs in to.
const QByteArray embySignIn = "/emby/Users/authenticatebyname";
const QByteArray jellyfinSignIn = "/Users/authenticatebyname";

// Fires the error card's dismissal when the test says so.
class ManualClock : public DismissalClock
{
public:
    // The delay is ignored: the callback waits under its ticket until fireAll() runs it or
    // cancel() drops it, so no test depends on how long a card stays up.
    int schedule(double, const QJSValue& callback) override
    {
        const int ticket = nextTicket();
        pending_.emplace(ticket, callback);
        return ticket;
    }
    // Erasing a ticket that is not in the map does nothing, so a cancel that arrives after its
    // callback has fired is harmless.
    void cancel(int ticket) override { pending_.erase(ticket); }

    // Runs what was pending at the moment of the call, in ascending ticket order. A callback
    // scheduled by one of these waits for the next fireAll().
    void fireAll()
    {
        // The map is moved out before the walk because a callback may call schedule() or cancel(),
        // and erasing from the map being walked could invalidate the loop's iterator.
        auto due = std::move(pending_);
        // A moved-from map is valid but its contents are unspecified, so it is emptied explicitly.
        pending_.clear();
        for (auto& [ticket, callback] : due)
            callback.call();
    }
    size_t pending() const { return pending_.size(); }

private:
    std::map<int, QJSValue> pending_;
};

// Takes the place of the desktop's browser and keeps what it was asked to open.
class OpenedLinks : public QObject
{
    Q_OBJECT

public:
    // The handler is found by its name, "open", through Qt's meta-object system, which is why the
    // class needs Q_OBJECT and open() has to be a slot. Only https links come here.
    OpenedLinks() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // URL handlers are registered for the whole process, so this one is taken back with the object
    // and later tests get the default handling again.
    ~OpenedLinks() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }
};

// A site store, a login manager over it and the form on a 1920×1080 stage. The form's
// `complete` and `dismiss` are counted by the stage.
class LoginStage
{
public:
    explicit LoginStage(bool adding)
    {
        // The bean container is shared by the whole process. The compat beans are dropped here and
        // again in the destructor, so no stage starts with those of an earlier one.
        BeanContainer::shared().removeAllBeans<IApiCompat>();
        // The store and the preferences both live in this stage's own temporary folder, so each
        // stage begins without sites or saved settings.
        store_ = DataManager::open(folder_.filePath("store.sqlite"));
        defaults_ = std::make_unique<UserDefaults>(folder_.filePath("preferences.json"));
        sites = std::make_unique<SiteManager>(*store_, *defaults_, makeServerApiCompat);
        LoginManager::Dependencies dependencies;
        // The manager's pause goes through the gate. pass() finishes at once while `held` is
        // false, so only a test that sets it sees an attempt stop midway.
        dependencies.wait = [this] { return gate.pass(); };
        logins = std::make_unique<LoginManager>(*sites, std::move(dependencies));

        // The name has to be in the context before the form is loaded, because the QML below binds
        // loginManager to it.
        engine_.rootContext()->setContextProperty(QStringLiteral("testLogins"), logins.get());
        // isAddingNewSite is written into the source so that the form has its mode from the start.
        // The completions handler assigns a new array from concat() instead of pushing, since
        // changing an array in place would not notify the property's readers.
        root_ = test::showOnBackStage(
            engine_, window_, "import Orvane.Server\n",
            QByteArray("LoginView { objectName: 'form'; focus: true; loginManager: testLogins\n"
                       "  isAddingNewSite: ") +
                (adding ? "true" : "false") +
                "\n  property var completions: []\n  property int dismissals: 0\n"
                "  onComplete: ok => completions = completions.concat([ok])\n"
                "  onDismiss: dismissals += 1\n}");
        form = test::findItem(root_.get(), QStringLiteral("form"));
        // The manual clock is put in before any attempt can fail, so the error card's dismissal is
        // scheduled there and waits for fireAll().
        if (QQuickItem* toast = item("errorToast"))
            QQmlProperty::write(toast, QStringLiteral("clock"), QVariant::fromValue<QObject*>(&clock));
    }

    ~LoginStage()
    {
        // The items go first, while the login manager, the clock and the engine they use still
        // exist, and before the beans are removed.
        root_.reset();
        BeanContainer::shared().removeAllBeans<IApiCompat>();
    }

    QString serverUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.port()); }

    // The tree is searched anew on each call, so code that waits can see an item created later. A
    // name that is not in the tree gives null, which the check for the missing logo tint relies
    // on.
    QQuickItem* item(const char* name) const
    {
        return test::findItem(root_.get(), QString::fromLatin1(name));
    }

    // Waits for the focus instead of reading it once, and looks the item up again on every pass.
    // False means that the wait ran out, with the item either absent or not focused.
    bool focused(const char* name) const
    {
        return test::waitUntil([&] {
            QQuickItem* found = item(name);
            return found && found->hasActiveFocus();
        });
    }

    // Each round is a full press and release, so `times` stands for separate presses and not for a
    // key held down.
    void key(Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&window_, key);
    }

    // Sends one key click per character to whatever has the focus. toLatin1() gives 0 for a
    // character outside Latin-1, so only Latin-1 text can be typed this way.
    void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(&window_, c.toLatin1());
    }

    // Writes straight to the form's property, whichever row has the focus, so a test can prepare
    // values without walking to the rows.
    void set(const char* property, const QVariant& value) { QQmlProperty::write(form, property, value); }

    // Fills the form as a viewer would have typed it, with the terms accepted.
    void fill(const QString& address, const QString& user, const QString& password)
    {
        set("server", address);
        set("username", user);
        set("password", password);
        set("agreeToTerms", true);
    }

    // Moves the remote down to the button and presses it.
    void pressLogin()
    {
        // The focus is forced because the key goes to the window and reaches only the item that
        // has it; the caller may have left it on any row.
        item("loginButton")->forceActiveFocus();
        key(Qt::Key_Return);
    }

    QString buttonLabel() const
    {
        return readProperty(test::findItem(item("loginButton"), QStringLiteral("buttonLabel")), "text")
            .toString();
    }

    void grab(const char* name)
    {
        test::grabScreen(window_, QStringLiteral("login-") + QString::fromLatin1(name));
    }

    // Members are destroyed in reverse order, so the declaration order matters: the folder
    // outlives the store and preferences kept in it, those outlive the site manager built on them,
    // and the gate outlives the login manager whose wait uses it.
    QTemporaryDir folder_;
    std::unique_ptr<DataManager> store_;
    std::unique_ptr<UserDefaults> defaults_;
    std::unique_ptr<SiteManager> sites;
    test::HeldGate gate;
    std::unique_ptr<LoginManager> logins;
    test::FixtureHttpServer server;
    ManualClock clock;
    QQuickItem* form = nullptr;

private:
    // The window and the engine are declared before the root item so that they outlive it.
    QQuickWindow window_;
    QQmlEngine engine_;
    std::unique_ptr<QQuickItem> root_;
};

} // namespace

TEST(LoginForm, TheButtonIsEnabledAndBlueOnlyWhenTermsServerAndUserAreGiven)
{
    LoginStage stage(false);
    ASSERT_TRUE(stage.form);
    QQuickItem* button = stage.item("loginButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(stage.buttonLabel(), "Log In");

    struct Case
    {
        const char* what;
        bool terms;
        QString server;
        QString user;
        bool enabled;
    };
    // The empty password is written for every row, so the second one proves that it is not a
    // condition. The row of three blanks shows that the server is tested for emptiness without
    // trimming.
    const Case cases[] = {
        {"terms off", false, "http://tv.local:8096/", "alice", false},
        {"server and user, empty password", true, "http://tv.local:8096/", "alice", true},
        {"a server of blanks counts as filled", true, "   ", "alice", true},
        {"no server", true, "", "alice", false},
        {"no user", true, "http://tv.local:8096/", "", false},
    };
    for (const Case& c : cases) {
        // One stage serves all the rows, so each writes all four fields and nothing carries over
        // from the row before.
        stage.set("agreeToTerms", c.terms);
        stage.set("server", c.server);
        stage.set("username", c.user);
        stage.set("password", QString());
        EXPECT_EQ(readProperty(button, "isEnabled").toBool(), c.enabled) << c.what;
        // Blue exactly when it may be pressed, while no attempt runs.
        EXPECT_EQ(readProperty(button, "isBlue").toBool(), c.enabled) << c.what;
    }

    // Pressing a disabled button starts nothing.
    stage.set("agreeToTerms", false);
    stage.pressLogin();
    // Both flags are read because an attempt that started and failed at once would leave
    // isLoggingIn() false but showError() true, as with the unknown server type further down.
    EXPECT_FALSE(stage.logins->isLoggingIn());
    EXPECT_FALSE(stage.logins->showError());
}

TEST(LoginForm, DuringAnAttemptTheButtonIsDisabledButStaysBlue)
{
    // Both modes are run because the button's texts differ between them, during the attempt and
    // after it.
    for (const bool adding : {true, false}) {
        LoginStage stage(adding);
        stage.server.on("POST", embySignIn, Response::json(test::serverFixture("emby-sign-in.json")));
        // The gate has to be closed before the button is pressed: pass() looks at `held` once,
        // when the attempt reaches the pause.
        stage.gate.held = true;
        stage.fill(stage.serverUrl(), "alice", "");
        stage.pressLogin();
        ASSERT_TRUE(test::waitUntil([&] { return stage.logins->isLoggingIn(); }));

        QQuickItem* button = stage.item("loginButton");
        EXPECT_FALSE(readProperty(button, "isEnabled").toBool());
        EXPECT_TRUE(readProperty(button, "isBlue").toBool());
        EXPECT_TRUE(stage.item("progress")->isVisible());
        EXPECT_EQ(stage.buttonLabel(), adding ? "Adding…" : "Signing in…");
        if (adding)
            stage.grab("adding");

        // open() clears `held` and then emits the signal the attempt is waiting on. The sign-in
        // then runs on to its end, hence the longer limit of the next wait.
        stage.gate.open();
        ASSERT_TRUE(test::waitUntil([&] { return !stage.logins->isLoggingIn(); }, 20s));
        EXPECT_FALSE(stage.item("progress")->isVisible());
        EXPECT_EQ(stage.buttonLabel(), adding ? "Add Site" : "Log In");
    }
}

TEST(LoginForm, KeysWalkTheRowsAndTheSelectorWrapsBothWays)
{
    LoginStage stage(true);
    ASSERT_TRUE(stage.focused("serverTypeSelector"));
    // These are the form's own values for the selector; the manager takes the server type as the
    // same kind of number.
    const int emby = 0;
    const int jellyfin = 1;
    EXPECT_EQ(readProperty(stage.form, "selectedServerType").toInt(), emby);
    QQuickItem* logo = stage.item("serverLogo");
    EXPECT_EQ(readProperty(logo, "name").toString(), "logo_emby");
    // The logo is drawn in its own colours: nothing is laid over it.
    EXPECT_EQ(stage.item("logoTint"), nullptr);

    // Previous on Emby wraps to Jellyfin, next on Jellyfin wraps to Emby.
    stage.key(Qt::Key_Left);
    EXPECT_EQ(readProperty(stage.form, "selectedServerType").toInt(), jellyfin);
    EXPECT_EQ(readProperty(logo, "name").toString(), "logo_jellyfin");
    stage.key(Qt::Key_Right);
    EXPECT_EQ(readProperty(stage.form, "selectedServerType").toInt(), emby);
    // The one step of the three that does not wrap, from 0 to 1. Together they run 0, 1, 0, 1.
    stage.key(Qt::Key_Right);
    EXPECT_EQ(readProperty(stage.form, "selectedServerType").toInt(), jellyfin);

    // Down through every row; the user name's chevron takes no focus.
    stage.key(Qt::Key_Down);
    EXPECT_TRUE(stage.focused("siteNameRow"));
    stage.key(Qt::Key_Down);
    EXPECT_TRUE(stage.focused("serverRow"));
    stage.key(Qt::Key_Down);
    EXPECT_TRUE(stage.focused("usernameRow"));
    stage.key(Qt::Key_Down);
    EXPECT_TRUE(stage.focused("passwordRow"));
    // Typing leaves the cursor at the end of the field, so the following Right leaves the row for
    // the eye instead of moving inside the text.
    stage.type("pw");
    stage.key(Qt::Key_Right);
    EXPECT_TRUE(stage.focused("revealPasswordButton"));
    // echoMode arrives as the number of a TextInput value: 2 is Password and 0 is Normal.
    EXPECT_EQ(readProperty(stage.item("passwordRow"), "echoMode").toInt(), 2); // masked
    stage.key(Qt::Key_Return);
    EXPECT_TRUE(readProperty(stage.form, "showPassword").toBool());
    EXPECT_EQ(readProperty(stage.item("passwordRow"), "echoMode").toInt(), 0);
    stage.key(Qt::Key_Down);
    EXPECT_TRUE(stage.focused("termsCheck"));
    stage.key(Qt::Key_Return);
    EXPECT_TRUE(readProperty(stage.form, "agreeToTerms").toBool());
    stage.key(Qt::Key_Right);
    EXPECT_TRUE(stage.focused("termsLink"));
    stage.key(Qt::Key_Right);
    EXPECT_TRUE(stage.focused("privacyLink"));
    stage.key(Qt::Key_Down);
    EXPECT_TRUE(stage.focused("loginButton"));
    // The button is the last stop, so another Down leaves the focus where it is.
    stage.key(Qt::Key_Down);
    EXPECT_TRUE(stage.focused("loginButton"));
    // Five presses lead from the button over the terms line, the password, the user name and the
    // server to the site name. The terms line counts as one row although it holds three stops.
    stage.key(Qt::Key_Up, 5);
    EXPECT_TRUE(stage.focused("siteNameRow"));
    stage.grab("adding-form");
}

TEST(LoginForm, TheSiteNameRowIsThereOnlyWhenAdding)
{
    LoginStage signIn(false);
    // Outside adding, the row still exists in the tree but is hidden, so it can be looked up and
    // asked. Down from the selector then passes over it to the server.
    EXPECT_FALSE(signIn.item("siteNameRow")->isVisible());
    EXPECT_EQ(readProperty(signIn.item("formTitle"), "text").toString(), "Sign in to your account");
    signIn.key(Qt::Key_Down);
    EXPECT_TRUE(signIn.focused("serverRow"));
    signIn.grab("sign-in-form");

    LoginStage adding(true);
    EXPECT_TRUE(adding.item("siteNameRow")->isVisible());
    EXPECT_EQ(readProperty(adding.item("formTitle"), "text").toString(), "Add a Site");
}

// Opened under the tab bar the form has less than the stage's height; its rows stay clear of
// the overscan margins, and on the whole stage it keeps its full size.
TEST(LoginForm, EveryRowStaysClearOfTheOverscanMargins)
{
    LoginStage adding(true);
    // The margin is 60 pixels, less the half pixel allowed at each end. The rectangle is taken in
    // the parent's coordinates because mapping from the row itself would include its scale.
    const auto within = [&](const char* name) {
        QQuickItem* row = adding.item(name);
        // Where the row lies, not grown by the focus.
        const QRectF area =
            row->parentItem()->mapRectToItem(adding.form, QRectF(row->position(), row->size()));
        // Within half a pixel: the centred form may sit on one.
        return area.top() >= 59.5 && area.bottom() <= adding.form->height() - 59.5;
    };
    // The first and the last stop are checked; the rows between them are laid out inside that
    // span.
    EXPECT_TRUE(within("serverTypeSelector"));
    EXPECT_TRUE(within("loginButton"));

    // This leaves 920 pixels, so the lowest edge allowed moves up to 860.5. The check is repeated
    // until the layout has followed the new height.
    adding.form->setHeight(1080 - 160);
    EXPECT_TRUE(test::waitUntil([&] { return within("serverTypeSelector") && within("loginButton"); }));
    adding.grab("add-site-under-the-tab-bar");
}

TEST(LoginForm, APlaceholderHidesWithTheFirstCharacterAndReturnsWhenEmptied)
{
    LoginStage stage(false);
    QQuickItem* row = stage.item("usernameRow");
    QQuickItem* placeholder = test::findItem(row, QStringLiteral("placeholder"));
    ASSERT_TRUE(placeholder);
    // Kept from before typing, to compare with the size while the placeholder is hidden.
    const QSizeF size = placeholder->size();
    EXPECT_EQ(placeholder->opacity(), 1.0);
    // The text belongs to the object held in the placeholder's `item` property, not to the
    // placeholder itself.
    EXPECT_EQ(readProperty(placeholder, "item").value<QObject*>()->property("text").toString(), "User name");

    // Two presses are enough here: without the site name row, Down goes from the selector to the
    // server and then to the user name.
    stage.key(Qt::Key_Down, 2);
    ASSERT_TRUE(stage.focused("usernameRow"));
    stage.type("a");
    // Read right after the key without waiting, so the opacity has to change at once and not fade.
    EXPECT_EQ(placeholder->opacity(), 0.0);
    // It keeps its place in the layout while hidden.
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_EQ(placeholder->size(), size);
    stage.key(Qt::Key_Backspace);
    EXPECT_EQ(placeholder->opacity(), 1.0);
}

TEST(LoginForm, TheLinksOpenTheProductsAddressesAndNothingWithoutOne)
{
    OpenedLinks opened;
    ProductInfo& product = ProductInfo::shared();
    // The product's links are shared by the whole process, so the earlier ones are kept here and
    // put back at the end.
    const ProductLinks before = product.links();
    // Only the readme address is filled in. The terms link opens it, while the privacy link is
    // left without an address.
    ProductLinks links;
    links.readme = QStringLiteral("https://code.example/orvane/README");
    product.setLinks(links);

    LoginStage stage(false);
    stage.item("termsLink")->forceActiveFocus();
    stage.key(Qt::Key_Return);
    // No privacy address in this build: nothing opens.
    stage.key(Qt::Key_Right);
    ASSERT_TRUE(stage.focused("privacyLink"));
    stage.key(Qt::Key_Return);
    // Comparing the whole list covers both links: the terms link opened its address exactly once
    // and the privacy link added nothing.
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(links.readme)});

    product.setLinks(before);
}

TEST(LoginForm, ASuccessfulAdditionReportsCompleteAndKeepsTheFormOpen)
{
    LoginStage stage(true);
    stage.server.on("POST", embySignIn, Response::json(test::serverFixture("emby-sign-in.json")));

    // Typed by the remote: the address, the user and the site name.
    stage.key(Qt::Key_Down);
    ASSERT_TRUE(stage.focused("siteNameRow"));
    stage.type("Den");
    stage.key(Qt::Key_Down);
    // The row above was left with Down, so the address goes into the server row. Return then moves
    // on to the user name, which the next check confirms.
    stage.type(stage.serverUrl());
    stage.key(Qt::Key_Return);
    ASSERT_TRUE(stage.focused("usernameRow"));
    stage.type("alice");
    stage.set("agreeToTerms", true);
    stage.pressLogin();

    // `completions` gathers the argument of each `complete` signal, so its size counts the signals
    // and its first element tells the outcome.
    ASSERT_TRUE(
        test::waitUntil([&] { return readProperty(stage.form, "completions").toList().size() == 1; }, 20s));
    EXPECT_EQ(readProperty(stage.form, "completions").toList().first().toBool(), true);
    // In adding mode the form reports through `complete` alone; asking to be dismissed belongs to
    // the plain sign-in.
    EXPECT_EQ(readProperty(stage.form, "dismissals").toInt(), 0);
    ASSERT_EQ(stage.sites->sites().size(), 1);
    const auto site = stage.sites->sites().first();
    EXPECT_EQ(site->name, "Den");
    EXPECT_EQ(site->serverUrl, stage.serverUrl());
    EXPECT_EQ(site->username, "alice");
    EXPECT_TRUE(stage.logins->isLoggedIn());
    EXPECT_TRUE(stage.form->isVisible());
}

TEST(LoginForm, ASuccessfulSignInOutsideAddingAsksToBeDismissed)
{
    LoginStage stage(false);
    stage.server.on("POST", jellyfinSignIn, Response::json(test::serverFixture("jellyfin-sign-in.json")));
    // 1 is Jellyfin. The form starts on Emby, and the response is registered only on the Jellyfin
    // path.
    stage.set("selectedServerType", 1);
    stage.fill(stage.serverUrl(), "bob", "pw");
    stage.pressLogin();
    // The opposite of the adding case: one dismissal and no completion.
    ASSERT_TRUE(test::waitUntil([&] { return readProperty(stage.form, "dismissals").toInt() == 1; }, 20s));
    EXPECT_TRUE(readProperty(stage.form, "completions").toList().isEmpty());
    ASSERT_EQ(stage.sites->sites().size(), 1);
    EXPECT_EQ(stage.sites->sites().first()->siteKind(), SiteModel::SiteType::jellyfin);
}

TEST(LoginForm, AFailureShowsTheClassifiedMessageAndKeepsWhatWasTyped)
{
    struct Case
    {
        const char* what;
        const char* locale;
        bool closedPort;
        QString message;
    };
    const Case cases[] = {
        {"wrong password", "en_GB", false, "Invalid username or password"},
        {"wrong password in Chinese", "zh_CN", false, "用户名或密码错误"},
        {"nothing listening", "en_GB", true,
         "The server cannot be reached: check the address and that the server is running"},
    };
    for (const Case& c : cases) {
        // The message follows the default locale, so it is set before the stage and its form are
        // built.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        LoginStage stage(true);
        stage.server.on("POST", embySignIn, Response::make(401, "", "text/plain"));
        // With the closed port the address leads away from the fixture server, so the 401
        // registered above plays no part and the connection itself fails.
        const QString address = c.closedPort ? test::closedPortAddress() : stage.serverUrl();
        stage.fill(address, "alice", "wrong");
        stage.set("siteName", QStringLiteral("Den"));
        stage.pressLogin();
        ASSERT_TRUE(test::waitUntil([&] { return stage.logins->showError(); }, 20s)) << c.what;

        QQuickItem* toast = stage.item("errorToast");
        EXPECT_TRUE(readProperty(toast, "isShowing").toBool()) << c.what;
        EXPECT_EQ(readProperty(toast, "message").toString(), c.message) << c.what;
        EXPECT_TRUE(readProperty(stage.form, "completions").toList().isEmpty()) << c.what;
        EXPECT_EQ(readProperty(stage.form, "server").toString(), address) << c.what;
        EXPECT_EQ(readProperty(stage.form, "username").toString(), "alice") << c.what;
        EXPECT_EQ(readProperty(stage.form, "password").toString(), "wrong") << c.what;
        EXPECT_EQ(readProperty(stage.form, "siteName").toString(), "Den") << c.what;
        // A site is stored only after a successful sign-in, so a refused attempt leaves the list
        // empty.
        EXPECT_TRUE(stage.sites->sites().isEmpty()) << c.what;
        if (!c.closedPort && QByteArray(c.locale) == "en_GB") {
            // The card slides in before it is grabbed.
            QQuickItem* card = test::findItem(toast, QStringLiteral("hudCard"));
            // The result is deliberately not asserted: the wait serves only the picture, and the
            // behaviour is checked by the lines around it.
            test::waitUntil([&] {
                // The drawn card is held in the `item` property, which may still be null, so it is
                // read again on each pass.
                auto* shown = card ? qvariant_cast<QQuickItem*>(readProperty(card, "item")) : nullptr;
                return shown && shown->opacity() == 1.0;
            });
            stage.grab("error");
        }

        // The card's end clears the manager's error: the next attempt starts clean.
        ASSERT_EQ(stage.clock.pending(), 1u) << c.what;
        stage.clock.fireAll();
        EXPECT_FALSE(stage.logins->showError()) << c.what;
        EXPECT_FALSE(stage.logins->errorMessage().has_value()) << c.what;
        EXPECT_FALSE(readProperty(toast, "isShowing").toBool()) << c.what;
    }
    // The default locale is process-wide, so it is set to the C locale for the tests that follow.
    QLocale::setDefault(QLocale::c());
}

TEST(LoginForm, AnUnknownServerTypeFailsTheAttemptWithoutARequest)
{
    LoginStage stage(false);
    // The spy is connected before the call because the failure is reported during startLogin()
    // itself; the count is checked with no wait in between.
    QSignalSpy finished(stage.logins.get(), &LoginManager::loginFinished);
    // The manager is called directly since the form's selector only wraps between 0 and 1 and
    // cannot produce a 7.
    stage.logins->startLogin(stage.serverUrl(), "alice", "pw", "", 7);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_TRUE(stage.logins->showError());
    EXPECT_FALSE(stage.logins->isLoggingIn());
    EXPECT_TRUE(stage.server.requests().isEmpty());
}

#include "LoginFormTest.moc"

#include "moc_HeldGate.cpp"

// The form in each language, grabbed for people to look at: English shows no Chinese (the
// agreement line and button included), Chinese shows the Chinese texts.
TEST(LoginForm, ShowsOneLanguage)
{
    for (const UiLanguage::Language language :
         {UiLanguage::Language::English, UiLanguage::Language::Chinese}) {
        const bool english = language == UiLanguage::Language::English;
        SCOPED_TRACE(english ? "English" : "Chinese");
        // Declared before the stage, so the language is in force when the form is built and until
        // the stage is gone.
        const test::LanguageScope scope(language);
        for (const bool adding : {false, true}) {
            LoginStage stage(adding);
            ASSERT_TRUE(stage.form);
            // Gives four pictures, such as login-first-en and login-adding-zh. The temporary byte
            // array behind constData() lives until the whole call has ended.
            stage.grab(QStringLiteral("%1-%2")
                           .arg(adding ? "adding" : "first", english ? "en" : "zh")
                           .toLatin1()
                           .constData());
            // The two languages are held to different measures: one Chinese text is too many in
            // English and is printed on failure, while in Chinese a single one is enough.
            const QStringList chinese = test::chineseShownTexts(stage.form);
            if (english)
                EXPECT_TRUE(chinese.isEmpty()) << chinese.join(u" | ").toStdString();
            else
                EXPECT_FALSE(chinese.isEmpty());
        }
    }
}
