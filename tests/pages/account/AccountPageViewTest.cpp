// The account page offscreen over a real site manager and store, driven with the remote's
// keys: the empty first run, switching, the card menu's edit and delete, the sign-in sheet.

#include "AccountFakes.h"
#include "AccountFixture.h"

#include "support/FocusProbe.h"
#include "support/QuickItems.h"
#include "support/ScreenGrab.h"
#include "support/StandInTabStack.h"

#include "server/ServerReachability.h"
#include "settings/SettingPageArgs.h"
#include "shell/AppTheme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <memory>

using namespace orvane;
using namespace orvane::test;

namespace {

// Loads AccountPage.qml into a window, works it with key presses and reads the result back from
// items found by object name. A test adds the sites it starts with, then calls show(), which
// builds the page, gives its state the fixture's dependencies and only then makes it visible.
// Focus, sheets and cards change over the event loop, so tests wait with waitUntil or settle()
// between steps. Keys go to whatever has the focus, which is why the focus is often asserted just
// before a key that depends on it. The navigator, the login manager and the fixture's counters
// show what the page asked of the world around it.
class AccountPageView : public AccountFixture
{
protected:
    // The page goes first: its state was handed the fixture's dependencies, so it must be gone
    // before the base class takes them down.
    void TearDown() override
    {
        root.reset();
        AccountFixture::TearDown();
    }

    // The page as the tab makes it, shown once its state has the test's world.
    void show()
    {
        // The theme's viewport and the window get the same fixed size, so the layout, and with it
        // the number of arrow presses a test needs, does not depend on the screen it runs on.
        theme.setViewport(QSizeF(1920, 1080));
        window.resize(1920, 1080);
        window.setColor(QColor(0x10, 0x14, 0x1c));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/AccountPage.qml")));
        // Created hidden, because the page must not appear before its state has dependencies.
        // Setting it visible further down is what lets it appear.
        root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties({
            {QStringLiteral("visible"), false},
            {QStringLiteral("navigator"), QVariant::fromValue(&navigator)},
            {QStringLiteral("theme"), QVariant::fromValue(&theme)},
            {QStringLiteral("loginManager"), QVariant::fromValue(&login)},
        })));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        state = root->findChild<AccountPageState*>(QStringLiteral("accountPageState"));
        ASSERT_TRUE(state);
        state->setDependencies(dependencies());
        root->setParentItem(window.contentItem());
        window.show();
        window.requestActivate();
        // Focus checks and key presses need an active window, so the page is made visible only
        // after the window has become active.
        ASSERT_TRUE(waitUntil([&] { return window.isActive(); }));
        root->setVisible(true);
        root->forceActiveFocus();
        settle();
    }

    QQuickItem* item(const char* name) const { return findItem(root.get(), QString::fromLatin1(name)); }
    // Finds the cards that exist as items at this moment. A long grid may not build cards for
    // sites far out of view, so the test with 30 sites reads the grid's own count instead.
    QList<QQuickItem*> cards() const { return findItems(root.get(), QStringLiteral("siteCard")); }

    // Matches on the site id and not on the position, since the newest site comes first and a
    // reload may replace the card items. Look the card up again after a reload instead of keeping
    // the pointer. Null when no card has the id.
    QQuickItem* card(const QString& siteId) const
    {
        for (QQuickItem* card : cards()) {
            if (readProperty(card, "siteId").toString() == siteId)
                return card;
        }
        return nullptr;
    }

    // Whether the focus is on the named item or inside it.
    bool focusIn(QQuickItem* target) const
    {
        // Walks up from the focused item through its parents, because the focus may sit on an
        // inner item of a card or sheet. The wait allows for a focus that moves a moment later. A
        // null target never matches, so it ends as false.
        return waitUntil([&] {
            for (QQuickItem* at = window.activeFocusItem(); at; at = at->parentItem()) {
                if (at == target)
                    return true;
            }
            return false;
        });
    }
    bool focusIn(const char* name) const
    {
        // Compares names on the way up, so the item need not exist yet when the call is made, as
        // with a form whose sheet is still loading. Where several items share a name, such as
        // "siteCard", one of them is enough.
        return waitUntil([&] {
            for (QQuickItem* at = window.activeFocusItem(); at; at = at->parentItem()) {
                if (at->objectName() == QLatin1String(name))
                    return true;
            }
            return false;
        });
    }

    bool sheetShown(const char* loader) const
    {
        // A loader's item is null until its content has been created and again once it is
        // unloaded, so this tells whether the sheet exists, not whether it can be seen.
        return readProperty(item(loader), "item").value<QObject*>() != nullptr;
    }

    // Sent to the window and not to an item, so the key lands wherever the focus is, as a remote's
    // key would.
    void key(Qt::Key key) { QTest::keyClick(&window, key); }
    void settle()
    {
        // Always uses up the 80 ms, for steps with no single condition to wait on, such as a
        // failed sign-in that has to leave the sheet open.
        waitUntil([] { return false; }, std::chrono::milliseconds(80));
    }
    void grab(const char* name)
    {
        settle();
        grabScreen(window, QStringLiteral("pages-account-") + QString::fromLatin1(name));
    }

    // Opens the focused card's menu and picks an entry by its position.
    void chooseFromMenu(int entry)
    {
        key(Qt::Key_Menu);
        settle();
        // The menu opens on its first entry, so the position counts from 0 and equals the number
        // of Down presses: 0 is edit, 1 is delete. The current site's menu has no delete entry, so
        // 1 is only for the other cards.
        for (int i = 0; i < entry; ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Return);
        settle();
    }

    // The order of these members matters. They are destroyed from the last one up, so the engine
    // goes before the window, the theme, the navigator and the login manager that the page was
    // given.
    AccountLoginManager login;
    AccountNavigator navigator;
    AppTheme theme;
    QQuickWindow window;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> root;
    // Found inside the page's object tree and owned there, so it goes away with root and must not
    // be deleted or used after that.
    AccountPageState* state = nullptr;
};

TEST_F(AccountPageView, AFirstRunIsNoDeadEnd)
{
    show();
    QQuickItem* hint = item("emptyHint");
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(readProperty(hint, "text").toString(), "No sites yet. Press ➕ at the top to add one.");
    // With no card to take it, the focus has to land on the add button; the Enter below opens the
    // sheet only because of that.
    ASSERT_TRUE(focusIn("addSiteButton"));
    grab("empty");

    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return sheetShown("addSiteSheet"); }));
    EXPECT_TRUE(focusIn("addSiteForm"));
    EXPECT_TRUE(readProperty(item("addSiteForm"), "isAddingNewSite").toBool());
    grab("add");

    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !sheetShown("addSiteSheet"); }));
    EXPECT_TRUE(focusIn("addSiteButton")) << "the focus goes back where it was";

    // The gear opens the settings list.
    key(Qt::Key_Left);
    ASSERT_TRUE(focusIn("settingsButton"));
    key(Qt::Key_Return);
    ASSERT_EQ(navigator.routes.size(), 1);
    EXPECT_EQ(navigator.routes.first().value<SettingPageArgs>().path, "setting");
}

TEST_F(AccountPageView, TheAddSheetClosesOnlyAfterASignIn)
{
    show();
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return sheetShown("addSiteSheet"); }));
    QQuickItem* form = item("addSiteForm");
    // Setting the properties takes the place of typing, and logIn is then called by name on the
    // QML form.
    form->setProperty("server", QStringLiteral("http://a:8096"));
    form->setProperty("username", QStringLiteral("viewer"));
    form->setProperty("agreeToTerms", true);
    QMetaObject::invokeMethod(form, "logIn");
    // The attempt is recorded as "server|user". Its outcome comes from the test itself, which
    // emits loginFinished below.
    ASSERT_EQ(login.attempts, QStringList{"http://a:8096|viewer"});

    Q_EMIT login.loginFinished(false);
    settle();
    EXPECT_TRUE(sheetShown("addSiteSheet")) << "a failed sign-in keeps the form";

    // Adds the site a real sign-in would have stored. It has to be there before success is
    // reported, so that the list shown afterwards has its card.
    addAccountSite(QStringLiteral("http://a:8096"), QStringLiteral("A"));
    QMetaObject::invokeMethod(form, "logIn");
    Q_EMIT login.loginFinished(true);
    ASSERT_TRUE(waitUntil([&] { return !sheetShown("addSiteSheet"); }));
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 1; }));
    EXPECT_FALSE(item("emptyHint")->isVisible());
}

TEST_F(AccountPageView, EnterOnACardMakesItCurrent)
{
    const QString first = addAccountSite(QStringLiteral("http://a:8096"), QStringLiteral("Living room"));
    const QString second = addAccountSite(QStringLiteral("http://b:8096"), QStringLiteral("Bedroom"));
    show();
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 2; }));
    QQuickItem* current = card(first);
    ASSERT_TRUE(focusIn(current)) << "the focus lands on the current site";
    EXPECT_TRUE(readProperty(current, "isCurrent").toBool());
    EXPECT_TRUE(readProperty(current, "isSelected").toBool());
    // The card at the grid's corner, grown with its ring, is seen whole.
    EXPECT_EQ(cutFocusRings(window), "");
    grab("sites");

    key(Qt::Key_Return);
    EXPECT_EQ(switchNotices, 0) << "the current card is only highlighted";
    EXPECT_TRUE(delayed.empty());

    // Newest first: the second site's card is left of the first's.
    key(Qt::Key_Left);
    ASSERT_TRUE(focusIn(card(second)));
    key(Qt::Key_Return);
    EXPECT_EQ(siteManager().currentSiteIdText(), second);
    EXPECT_EQ(switchNotices, 1);
    EXPECT_TRUE(readProperty(card(second), "isCurrent").toBool());
    EXPECT_TRUE(readProperty(card(second), "isSelected").toBool());
    EXPECT_FALSE(readProperty(card(first), "isCurrent").toBool());

    // Runs the reload the switch left waiting. It may replace the cards, so the focus is then
    // checked on a card looked up afresh.
    fireDelayed();
    settle();
    EXPECT_TRUE(focusIn(card(second))) << "the reload keeps the focus on the same site";
    // A press on another card is announced through switchNotices; the page-data reload counted
    // here belongs to appearing with a single site that is not yet current.
    EXPECT_EQ(pageReloads, 0);
}

// The current site's card says when its server stopped answering; the others never do.
TEST_F(AccountPageView, TheCurrentSiteShowsItsServerIsNotReachable)
{
    const QString first = addAccountSite(QStringLiteral("http://a:8096"), QStringLiteral("Living room"));
    const QString second = addAccountSite(QStringLiteral("http://b:8096"), QStringLiteral("Bedroom"));
    show();
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 2; }));
    // A card with no status item and a card whose status is hidden both count as showing nothing.
    const auto statusOf = [&](const QString& siteId) {
        QQuickItem* status = findItem(card(siteId), QStringLiteral("siteStatus"));
        return status && status->isVisible();
    };
    EXPECT_FALSE(statusOf(first));
    // The report carries no site, only whether the server answers. The page has to tie it to the
    // current site's card.
    ServerReachability::shared().report(false);
    EXPECT_TRUE(statusOf(first));
    EXPECT_FALSE(statusOf(second));
    grab("site-not-reachable");
    ServerReachability::shared().report(true);
    EXPECT_FALSE(statusOf(first));
    // The reachability object is shared across the process, so its notice is cleared here and does
    // not reach the tests that run after this one.
    ServerReachability::shared().clearNotice();
}

// Back closes a card's menu and leaves the remote on that card, where the arrows go on.
TEST_F(AccountPageView, BackFromACardsMenuKeepsTheFocusOnTheCard)
{
    const QString first = addAccountSite(QStringLiteral("http://a:8096"), QStringLiteral("A"));
    show();
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 1; }));
    ASSERT_TRUE(focusIn(card(first)));
    // The menu's state, like canDelete in the next test, is a property of the card's body and not
    // of the card.
    QQuickItem* body = readProperty(card(first), "body").value<QQuickItem*>();

    key(Qt::Key_Menu);
    ASSERT_TRUE(waitUntil([&] { return readProperty(body, "menuOpen").toBool(); }));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !readProperty(body, "menuOpen").toBool(); }));
    EXPECT_TRUE(focusIn(card(first)));
    // With a single card there is no row above, so Up leaves the grid for the buttons at the top.
    // That works only if the closed menu gave the focus back.
    key(Qt::Key_Up);
    EXPECT_TRUE(focusIn("settingsButton"));
}

TEST_F(AccountPageView, DeleteAsksFirstAndShowsTheNameAsTyped)
{
    const QString first = addAccountSite(QStringLiteral("http://a:8096"), QStringLiteral("A"));
    // The name holds what a message could mangle: quotes, a %1 that a further arg() call would
    // fill, and tags that rich text would swallow. A single arg(name) replaces only the message's
    // own %1 and does not look inside the inserted text, so the expected message still shows the
    // name's %1.
    const QString name = QStringLiteral("Den \"%1\" <b>x</b>");
    const QString other = addAccountSite(QStringLiteral("http://b:8096"), name);
    show();
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 2; }));

    // The current card's menu has no delete entry.
    QQuickItem* currentBody = readProperty(card(first), "body").value<QQuickItem*>();
    EXPECT_FALSE(readProperty(currentBody, "canDelete").toBool());
    EXPECT_TRUE(readProperty(readProperty(card(other), "body").value<QQuickItem*>(), "canDelete").toBool());

    key(Qt::Key_Left);
    ASSERT_TRUE(focusIn(card(other)));
    chooseFromMenu(1);
    ASSERT_TRUE(waitUntil([&] { return sheetShown("deleteDialogLoader"); }));
    EXPECT_EQ(readProperty(item("deleteMessage"), "text").toString(),
              QStringLiteral("Delete the site \"%1\"? This cannot be undone.").arg(name));
    // Plain text draws the tags as characters; with automatic detection <b> could be taken as
    // markup.
    EXPECT_EQ(readProperty(item("deleteMessage"), "textFormat").toInt(), Qt::PlainText);
    ASSERT_TRUE(focusIn("cancelDeleteButton")) << "a stray Enter deletes nothing";
    grab("delete");

    // The question opens with the focus on Cancel, so this Enter dismisses it. Both cards must
    // remain, and the focus must be back on the card whose menu was used.
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !sheetShown("deleteDialogLoader"); }));
    settle();
    EXPECT_EQ(cards().size(), 2);
    EXPECT_TRUE(focusIn(card(other)));

    chooseFromMenu(1);
    ASSERT_TRUE(waitUntil([&] { return sheetShown("deleteDialogLoader"); }));
    key(Qt::Key_Right);
    ASSERT_TRUE(focusIn("confirmDeleteButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 1; }));
    EXPECT_TRUE(focusIn(card(first)));
    siteManager().fetchSitesSync();
    EXPECT_FALSE(siteManager().site(other));
}

// A site deleted far down the grid takes its card from under the remote: the remote lands on
// a card in view.
TEST_F(AccountPageView, TheRemoteStaysInViewAfterADeleteFarDown)
{
    for (int i = 0; i < 30; ++i)
        addAccountSite(QStringLiteral("http://site%1:8096").arg(i), QStringLiteral("Site %1").arg(i));
    show();
    ASSERT_TRUE(waitUntil([&] { return readProperty(item("siteGrid"), "count").toInt() == 30; }));
    // Newest first puts Site 0, which was added first and is current, at index 29. Ten presses
    // each way are enough to end there, and the Left that follows steps to the card at index 28.
    for (int i = 0; i < 10; ++i)
        key(Qt::Key_Down);
    for (int i = 0; i < 10; ++i)
        key(Qt::Key_Right);
    // The last card is the current site, which its menu cannot delete: the one before it.
    key(Qt::Key_Left);
    ASSERT_GT(readProperty(item("siteGrid"), "currentIndex").toInt(), 20);
    QQuickItem* focusedCard = readProperty(item("siteGrid"), "currentItem").value<QQuickItem*>();
    ASSERT_TRUE(focusedCard && focusIn(focusedCard));
    chooseFromMenu(1);
    ASSERT_TRUE(waitUntil([&] { return sheetShown("deleteDialogLoader"); }));
    key(Qt::Key_Right);
    ASSERT_TRUE(focusIn("confirmDeleteButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return readProperty(item("siteGrid"), "count").toInt() == 29; }));
    // The card that had the focus is gone with its site, so any card will do and the match is by
    // the shared name.
    EXPECT_TRUE(focusIn("siteCard"));
    // An empty text means that the focused item can be seen. The check above would also pass for a
    // card scrolled out of view.
    EXPECT_EQ(focusNotSeen(window), "");
    grab("deleted-far-down");
}

// While a sheet or the delete question is open, the arrows move only within it: from each
// control at its edges, an arrow with nothing that way does nothing, and never reaches what
// holds the page (the tab stack, which would give the remote to the tab bar with the sheet
// still open).
TEST_F(AccountPageView, ArrowsNeverLeaveAnOpenSheet)
{
    const QString first = addAccountSite(QStringLiteral("http://a:8096"), QStringLiteral("A"));
    const QString other = addAccountSite(QStringLiteral("http://b:8096"), QStringLiteral("B"));
    show();
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 2; }));
    StandInTabStack stack(window);
    stack.hold(root.get());
    // The menu belongs to the focused card, so the focus is put there first. The delete question
    // has to start from the other card, because the first one is the current site.
    const auto fromCard = [&](const QString& id, int entry) {
        card(id)->forceActiveFocus();
        chooseFromMenu(entry);
    };
    // A row gives the loader's name, the steps that open it and the controls at its edges from
    // which the arrows are tried.
    const test::ArrowLayer layers[] = {
        {"addSiteSheet",
         [&] {
             item("addSiteButton")->forceActiveFocus();
             key(Qt::Key_Return);
         },
         {"revealPasswordButton", "termsCheck", "loginButton"}},
        {"editSiteSheet",
         [&] { fromCard(first, 0); },
         {"cancelButton", "nameRow", "passwordRow", "revealPasswordButton", "saveButton"}},
        {"deleteDialogLoader", [&] { fromCard(other, 1); }, {"cancelDeleteButton", "confirmDeleteButton"}},
    };
    for (const auto& each : layers) {
        SCOPED_TRACE(each.layer);
        each.open();
        ASSERT_TRUE(waitUntil([&] { return sheetShown(each.layer); }));
        // The loader is the parent of what it loads, so its name matches a focus anywhere inside
        // the sheet.
        ASSERT_TRUE(focusIn(each.layer));
        const QStringList out = arrowsOutOf(window, item(each.layer), each.edges);
        EXPECT_TRUE(out.isEmpty()) << out.join("; ").toStdString();
        // The sheet must be gone before the next row opens its own. For the delete question Escape
        // counts as no, as the two cards left at the end show.
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !sheetShown(each.layer); }));
    }
    EXPECT_EQ(cards().size(), 2);
}

TEST_F(AccountPageView, TheEditorOpensOverThePageAndGivesTheFocusBack)
{
    const QString id = addAccountSite(QStringLiteral("http://a:8096"), QStringLiteral("A"));
    addAccountSite(QStringLiteral("http://b:8096"), QStringLiteral("B"));
    // The password is kept apart from the site, under the site's id, and must be there before the
    // editor opens and asks for it.
    credentials->put(id, QStringLiteral("secret"));
    show();
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 2; }));
    ASSERT_TRUE(focusIn(card(id)));

    chooseFromMenu(0);
    ASSERT_TRUE(waitUntil([&] { return sheetShown("editSiteSheet"); }));
    ASSERT_TRUE(focusIn("nameRow"));
    QQuickItem* sheet = item("siteEditView");
    EXPECT_EQ(readProperty(item("badgeIcon"), "name").toString(), "logo_emby");
    EXPECT_EQ(readProperty(findItem(item("serverRow"), QStringLiteral("input")), "text").toString(),
              "http://a:8096");
    // The address is in the form as soon as it opens, but the password comes from the credential
    // store a moment later, hence the wait.
    EXPECT_TRUE(waitUntil([&] {
        return readProperty(findItem(item("passwordRow"), QStringLiteral("input")), "text").toString() ==
               "secret";
    }));
    EXPECT_EQ(readProperty(item("revealIcon"), "name").toString(), "eye.slash");
    grab("editor");
    // Up past the sheet's top stays in the sheet.
    key(Qt::Key_Up);
    ASSERT_TRUE(focusIn("cancelButton"));
    key(Qt::Key_Up);
    EXPECT_TRUE(focusIn("cancelButton"));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusIn("nameRow"));

    // A blank address is refused with the address outlined in red.
    auto* editor = qobject_cast<SiteEditState*>(readProperty(sheet, "editor").value<QObject*>());
    ASSERT_TRUE(editor);
    editor->setServerUrl(QStringLiteral("  "));
    EXPECT_TRUE(readProperty(item("saveButton"), "isEnabled").toBool()) << "blanks are text until the save";
    // Four Downs from the name row go past the three other rows and end on Save.
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Down);
    ASSERT_TRUE(focusIn("saveButton"));
    key(Qt::Key_Return);
    EXPECT_EQ(readProperty(item("errorText"), "text").toString(), "Server address must not be empty");
    // Reads the colour through two nested objects, the row's outline and that outline's border. A
    // row without an error has a fully transparent border, so alpha 0 means it is not marked.
    const auto outlineOf = [&](const char* row) {
        QObject* outline = readProperty(item(row), "outline").value<QObject*>();
        return readProperty(readProperty(outline, "border").value<QObject*>(), "color").value<QColor>();
    };
    EXPECT_EQ(outlineOf("serverRow"), QColor("red"));
    EXPECT_EQ(outlineOf("usernameRow").alpha(), 0);
    grab("editor-error");

    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !sheetShown("editSiteSheet"); }));
    EXPECT_TRUE(focusIn(card(id)));
    // What was typed lived only in the editor; neither the refused save nor Escape wrote it to the
    // site.
    EXPECT_EQ(siteManager().site(id)->serverUrl, "http://a:8096");
}

TEST_F(AccountPageView, ANewHostAsksForASignIn)
{
    const QString id = addAccountSite(QStringLiteral("http://a:8096"), QStringLiteral("A"));
    addAccountSite(QStringLiteral("http://b:8096"), QStringLiteral("B"));
    show();
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 2; }));
    ASSERT_TRUE(focusIn(card(id)));
    chooseFromMenu(0);
    ASSERT_TRUE(waitUntil([&] { return sheetShown("editSiteSheet"); }));

    auto* editor =
        qobject_cast<SiteEditState*>(readProperty(item("siteEditView"), "editor").value<QObject*>());
    ASSERT_TRUE(editor);
    editor->setServerUrl(QStringLiteral("nas:8920"));
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Down);
    key(Qt::Key_Return);
    // One sheet takes over from the other, so both conditions are waited for together.
    ASSERT_TRUE(waitUntil([&] { return !sheetShown("editSiteSheet") && sheetShown("addSiteSheet"); }));
    QQuickItem* form = item("addSiteForm");
    EXPECT_EQ(readProperty(form, "server").toString(), "http://nas:8920");
    EXPECT_EQ(readProperty(form, "username").toString(), "viewer");
    // The save itself drops the token. Leaving the sign-in sheet with Escape does not bring it
    // back.
    EXPECT_FALSE(siteManager().site(id)->session()->accessToken);

    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !sheetShown("addSiteSheet"); }));
    // Two sheets were open one after the other, yet the focus still returns to the card whose menu
    // started the edit.
    EXPECT_TRUE(focusIn(card(id)));
}

} // namespace

#include "moc_AccountFakes.cpp"
