// The account page's actions over a real site manager and store: what appearing, a press on
// a card and a deletion do to the current site, the page-data reload and the list.

#include "AccountFixture.h"

#include "core/registry/BeanContainer.h"

#include <QSignalSpy>

using namespace orvane;
using namespace orvane::test;

namespace {

// Drives an AccountPageState directly, with no view, and checks what it does to the site manager,
// the fixture's counters and its own list. A test adds its sites first, then calls appear() and
// the page's actions, and reads the outcome through page() and siteManager(). List changes arrive
// in queued steps, so tests settle before they look at the list, while the current site and the
// switch notice are checked straight after a press. Delayed work is held until fireDelayed(),
// which lets a test look at the state between a switch and its reload.
class AccountPageActions : public AccountFixture
{
protected:
    // Built on first use and given the fixture's dependencies before a caller can touch it. Later
    // calls return the same object, so the selection and the list carry over from one appear() to
    // the next within a test.
    AccountPageState& page()
    {
        if (!state) {
            state = std::make_unique<AccountPageState>();
            state->setDependencies(dependencies());
        }
        return *state;
    }

    // Appears and waits for the step that shows the list.
    void appear()
    {
        page().appeared();
        settle();
    }

    // The queued steps of the page and the site manager have run.
    static void settle()
    {
        // The condition never holds, so the full 30 ms go by. That also suits checks that
        // something did not happen, which have no condition to wait for.
        waitUntil([] { return false; }, std::chrono::milliseconds(30));
    }

    QStringList listedIds()
    {
        QStringList ids;
        for (const auto& site : page().sites()->sites())
            ids.append(site->id);
        return ids;
    }

    std::unique_ptr<AccountPageState> state;
};

TEST_F(AccountPageActions, NoSites)
{
    appear();
    EXPECT_EQ(page().sites()->count(), 0);
    EXPECT_EQ(page().selectedSiteId(), "");
    EXPECT_EQ(pageReloads, 0);
}

TEST_F(AccountPageActions, TheOnlySiteIsMadeCurrentOnce)
{
    const QString id = addAccountSite(QStringLiteral("http://a:8096"), QStringLiteral("A"));
    // Clears the current site, so that it is appearing, and not the adding above, that has to make
    // the site current.
    siteManager().setCurrentSiteId(std::nullopt);

    appear();
    EXPECT_EQ(siteManager().currentSiteIdText(), id);
    EXPECT_EQ(pageReloads, 1);
    EXPECT_EQ(page().selectedSiteId(), id);

    // Current already: a second visit loads nothing again.
    appear();
    EXPECT_EQ(pageReloads, 1);
    EXPECT_EQ(page().selectedSiteId(), id);
}

TEST_F(AccountPageActions, ADisabledOnlySiteIsNotMadeCurrent)
{
    const QString id = addAccountSite(QStringLiteral("http://a:8096"), QStringLiteral("A"));
    siteManager().setCurrentSiteId(std::nullopt);
    // The flag is set on the manager's own model and saved before the page appears, so the load
    // finds the site disabled. Being the only site does not outweigh that.
    siteManager().site(id)->isEnabled = false;
    data->save();

    appear();
    EXPECT_EQ(siteManager().currentSiteIdText(), "");
    EXPECT_EQ(page().selectedSiteId(), "");
}

TEST_F(AccountPageActions, PressingTheCurrentSiteOnlyHighlightsIt)
{
    const QString first = addAccountSite(QStringLiteral("http://a:8096"), QStringLiteral("A"));
    addAccountSite(QStringLiteral("http://b:8096"), QStringLiteral("B"));
    appear();
    page().selectSite(first);
    EXPECT_EQ(page().selectedSiteId(), first);
    // The first site stays current when the second is added, so this press has nothing to switch:
    // no notice goes out and no reload is left waiting.
    EXPECT_EQ(switchNotices, 0);
    EXPECT_TRUE(delayed.empty());
}

TEST_F(AccountPageActions, PressingAnotherSiteSwitchesAtOnceAndReloadsLater)
{
    addAccountSite(QStringLiteral("http://a:8096"), QStringLiteral("A"));
    const QString second = addAccountSite(QStringLiteral("http://b:8096"), QStringLiteral("B"));
    appear();
    QSignalSpy currentChanged(&page(), &AccountPageState::currentSiteIdChanged);

    page().selectSite(second);
    EXPECT_EQ(siteManager().currentSiteIdText(), second);
    EXPECT_EQ(page().currentSiteId(), second);
    // At least one signal is asked for, not exactly one: a repeated notification is allowed, a
    // missing one is not.
    EXPECT_GE(currentChanged.size(), 1);
    // The shared container must hold the second site's facade as soon as selectSite() returns,
    // without waiting for the 500 ms step.
    EXPECT_EQ(BeanContainer::shared().getBean<IApiCompat>(), facades.value(QStringLiteral("http://b:8096")));
    EXPECT_EQ(switchNotices, 1);
    ASSERT_EQ(delays.size(), 1u);
    EXPECT_EQ(delays.front(), std::chrono::milliseconds(500));

    // A site added elsewhere shows only with the delayed reload.
    const QString third = addAccountSite(QStringLiteral("http://c:8096"), QStringLiteral("C"));
    settle();
    EXPECT_FALSE(listedIds().contains(third));
    fireDelayed();
    settle();
    EXPECT_TRUE(listedIds().contains(third));
    // The reload takes in the third site yet leaves the highlight on the site that was pressed.
    EXPECT_EQ(page().selectedSiteId(), second);
}

TEST_F(AccountPageActions, ASiteWhoseSessionDoesNotDecodeLeavesNoFacade)
{
    addAccountSite(QStringLiteral("http://a:8096"), QStringLiteral("A"));
    const QString broken = addAccountSite(QStringLiteral("http://b:8096"), QStringLiteral("B"));
    // This text is not valid JSON, so no session can be read from it. The site itself still exists
    // and can be pressed.
    siteManager().site(broken)->data = QStringLiteral("{broken");
    data->save();
    appear();
    // A facade has to be there before the press; without this check the last expectation would
    // also pass if none had ever been registered.
    ASSERT_TRUE(BeanContainer::shared().getBean<IApiCompat>());

    page().selectSite(broken);
    EXPECT_EQ(siteManager().currentSiteIdText(), broken);
    EXPECT_FALSE(BeanContainer::shared().getBean<IApiCompat>()) << "the old site's facade must not serve it";
}

TEST_F(AccountPageActions, DeleteAfterConfirmation)
{
    const QString current = addAccountSite(QStringLiteral("http://a:8096"), QStringLiteral("A"));
    const QString other = addAccountSite(QStringLiteral("http://b:8096"), QStringLiteral("B"));
    appear();

    page().askToDelete(current);
    EXPECT_FALSE(page().showDeleteConfirmation()) << "the current site cannot be deleted";

    page().askToDelete(other);
    EXPECT_TRUE(page().showDeleteConfirmation());
    EXPECT_EQ(page().siteToDeleteName(), "B");
    page().cancelDelete();
    EXPECT_FALSE(page().showDeleteConfirmation());
    // Waits so that a deletion still queued after the cancel would show in the count below.
    settle();
    EXPECT_EQ(listedIds().size(), 2);

    page().askToDelete(other);
    page().deleteConfirmedSite();
    EXPECT_FALSE(page().showDeleteConfirmation());
    settle();
    EXPECT_EQ(listedIds(), QStringList{current});
    // Reads the sites again from the store, so the check does not rest on the list the manager
    // already had in memory.
    siteManager().fetchSitesSync();
    EXPECT_FALSE(siteManager().site(other)) << "gone from the store";
    EXPECT_EQ(page().siteToDeleteName(), "B") << "the name stays until the next question";
}

TEST_F(AccountPageActions, EditorsAndSignInFields)
{
    const QString id = addAccountSite(QStringLiteral("http://a:8096"), QStringLiteral("A"));
    appear();
    // An unknown id leaves the editor closed, with siteToEdit() null, instead of opening an empty
    // form.
    page().editSite(QStringLiteral("missing"));
    EXPECT_EQ(page().siteToEdit(), nullptr);

    page().editSite(id);
    ASSERT_NE(page().siteToEdit(), nullptr);
    EXPECT_EQ(page().siteToEdit()->siteName(), "A");
    page().closeEditor();
    EXPECT_EQ(page().siteToEdit(), nullptr);

    // Address, user and type come out as separate entries; the type is a number here, 0 for the
    // site the fixture adds.
    const QVariantMap fields = page().signInFields(id);
    EXPECT_EQ(fields.value("server").toString(), "http://a:8096");
    EXPECT_EQ(fields.value("username").toString(), "viewer");
    EXPECT_EQ(fields.value("serverType").toInt(), 0);
}

} // namespace
