// Tab stacks: pushing and popping route values, leaving at the root, the theme's background
// flag, the current navigator across tabs, and the route wrapper.

#include "core/platform/Log.h"
#include "core/registry/WeakRef.h"
#include "shell/AppTheme.h"
#include "shell/Navigator.h"
#include "shell/RouteArg.h"
#include "shell/RouteDestinations.h"
#include "shell/RouterHolder.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

// Drives RouterHolder stacks through navigate() and back() and watches them from outside: their
// signals, path(), depth() and a counter bumped by the exit action. A route value is looked up in
// a RouteDestinations table by its meta type, and the factory registered there turns it into a
// page with a component URL and properties. The fixture gives two stacks one shared table, one
// theme and one counter, so a test can tell which stack a call reached. The last tests cover
// navigators that outlive what they point to, and how RouteArg compares and hashes.
struct AlbumArgs
{
    QString id;
    // QVariant compares a custom type through its own operator==, and the path() and RouteArg
    // comparisons below depend on that.
    friend bool operator==(const AlbumArgs&, const AlbumArgs&) = default;
};

// Declared as a meta type so that a QVariant can hold it, but never registered with a destination:
// routing it finds no page.
struct UnknownArgs
{
    int n = 0;
    friend bool operator==(const UnknownArgs&, const UnknownArgs&) = default;
};

} // namespace

// The macro specializes a Qt template and has to stand at global scope, which is why the unnamed
// namespace closes before it and opens again after it.
Q_DECLARE_METATYPE(AlbumArgs)
Q_DECLARE_METATYPE(UnknownArgs)

using namespace orvane;

namespace {

const QUrl albumPage(QStringLiteral("qrc:/stub/AlbumPage.qml"));
const QUrl playerPage(QStringLiteral("qrc:/stub/PlayerPage.qml"));

class Router : public ::testing::Test
{
protected:
    Router()
    {
        // The third field differs between the two factories, true here and false for strings, so a
        // test can check that it arrives as the third argument of pushed.
        destinations.add(QMetaType::fromType<AlbumArgs>(), [](const QVariant& value) {
            return RoutePage{albumPage, {{QStringLiteral("albumId"), value.value<AlbumArgs>().id}}, true};
        });
        destinations.add(QMetaType::fromType<QString>(), [](const QVariant& value) {
            return RoutePage{playerPage, {{QStringLiteral("videoURL"), value.toString()}}, false};
        });
        for (RouterHolder* router : {&tabA, &tabB}) {
            router->setDestinations(&destinations);
            // Both stacks count into the same member, so an exit from either one shows up in
            // exits.
            router->setExitAction([this] { ++exits; });
            router->setTheme(&theme);
        }
    }

    // The stacks keep pointers to the table and the theme. Members are destroyed in reverse order,
    // so declaring these two first lets them outlive both stacks.
    RouteDestinations destinations;
    AppTheme theme;
    RouterHolder tabA;
    RouterHolder tabB;
    int exits = 0;
};

TEST_F(Router, PushesAndPopsAndLeavesFromTheRoot)
{
    QSignalSpy pushed(&tabA, &RouterHolder::pushed);
    QSignalSpy popped(&tabA, &RouterHolder::popped);

    tabA.navigate(QVariant::fromValue(AlbumArgs{QStringLiteral("a1")}));
    ASSERT_EQ(pushed.count(), 1);
    EXPECT_EQ(pushed[0][0].toUrl(), albumPage);
    EXPECT_EQ(pushed[0][1].toMap().value(QStringLiteral("albumId")).toString(), u"a1");
    EXPECT_TRUE(pushed[0][2].toBool());
    EXPECT_EQ(tabA.depth(), 1);

    tabA.back();
    EXPECT_EQ(popped.count(), 1);
    EXPECT_EQ(tabA.depth(), 0);
    EXPECT_EQ(exits, 0);

    // The stack is already empty here, so back() runs the exit action instead of popping: exits
    // becomes 1 while popped stays at 1 and the depth at 0.
    tabA.back();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(tabA.depth(), 0);
    EXPECT_EQ(popped.count(), 1);
}

// navigate() does not look for an equal value on the stack: the same album twice gives depth 2,
// and path() lists it twice.
TEST_F(Router, TheSameValuePushedTwiceOpensTwoPages)
{
    const QVariant album = QVariant::fromValue(AlbumArgs{QStringLiteral("a1")});
    tabA.navigate(album);
    tabA.navigate(album);
    EXPECT_EQ(tabA.depth(), 2);
    EXPECT_EQ(tabA.path(), (QVariantList{album, album}));
}

TEST_F(Router, AWrappedValueOpensThePageOfTheValueItWraps)
{
    QSignalSpy pushed(&tabA, &RouterHolder::pushed);
    tabA.navigate(QVariant::fromValue(RouteArg(QVariant::fromValue(AlbumArgs{QStringLiteral("a2")}),
                                               QStringLiteral("card-3"), QStringLiteral("home"))));
    tabA.navigate(QStringLiteral("http://127.0.0.1/v.mkv"));
    ASSERT_EQ(pushed.count(), 2);
    EXPECT_EQ(pushed[0][0].toUrl(), albumPage);
    // The whole map is compared, so this also shows that the wrapper's other two fields, "card-3"
    // and "home", do not leak into the page's properties.
    EXPECT_EQ(pushed[0][1].toMap(), (QVariantMap{{QStringLiteral("albumId"), QStringLiteral("a2")}}));
    EXPECT_EQ(pushed[1][0].toUrl(), playerPage);
    EXPECT_FALSE(pushed[1][2].toBool());
}

TEST_F(Router, ValuesWithoutAPageAreIgnoredWithALogLine)
{
    // The sink must exist before the first navigate(), or the line naming the type would not be
    // captured.
    log::CaptureSink log;
    QSignalSpy pushed(&tabA, &RouterHolder::pushed);
    tabA.navigate(QVariant::fromValue(UnknownArgs{1}));
    tabA.navigate(QVariant());
    // The lookup goes by the wrapped type, so a wrapper around a value without a page is ignored
    // just like the bare value.
    tabA.navigate(QVariant::fromValue(RouteArg(QVariant::fromValue(UnknownArgs{2}), {}, {})));
    EXPECT_EQ(pushed.count(), 0);
    EXPECT_EQ(tabA.depth(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("UnknownArgs")));
    // Still at the root: going back leaves.
    tabA.back();
    EXPECT_EQ(exits, 1);
}

// A page that plays is never covered: what is routed while it is on top takes its place, so
// Back from there goes to the page under it. Without one on top, routing pushes as ever.
TEST_F(Router, APageRoutedOverAPlayingPageTakesItsPlace)
{
    // Registers QString a second time. The replacing cases need this factory to win over the
    // fixture's, which does not set plays.
    destinations.add(QMetaType::fromType<QString>(), [](const QVariant& value) {
        return RoutePage{.component = playerPage,
                         .properties = {{QStringLiteral("videoURL"), value.toString()}},
                         .plays = true};
    });
    const QVariant album = QVariant::fromValue(AlbumArgs{QStringLiteral("a1")});
    const QVariant otherAlbum = QVariant::fromValue(AlbumArgs{QStringLiteral("a2")});
    const QVariant video = QStringLiteral("http://127.0.0.1/1.mkv");
    const QVariant otherVideo = QStringLiteral("http://127.0.0.1/2.mkv");
    // Only the page on top decides. With {video}, routing an album gives {album} and the depth
    // stays 1; with {album}, routing a video gives {album, video}, although the new page plays.
    const struct
    {
        const char* name;
        QVariantList before;
        QVariant routed;
        QVariantList after;
        bool replaces;
    } cases[] = {
        {"a page over a player", {album, video}, otherAlbum, {album, otherAlbum}, true},
        {"a player over a player", {album, video}, otherVideo, {album, otherVideo}, true},
        {"a page over a player on the tab's page", {video}, album, {album}, true},
        {"a player over a page", {album}, video, {album, video}, false},
        {"a page over a page", {album}, otherAlbum, {album, otherAlbum}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stack for each case, so nothing carries over. It gets neither a theme nor an exit
        // action, and navigate() has to work without them.
        RouterHolder tab;
        tab.setDestinations(&destinations);
        for (const QVariant& route : c.before)
            tab.navigate(route);
        // The spies attach after the starting routes, so they count only the one navigate() under
        // test.
        QSignalSpy pushed(&tab, &RouterHolder::pushed);
        QSignalSpy replaced(&tab, &RouterHolder::replaced);
        tab.navigate(c.routed);
        EXPECT_EQ(tab.path(), c.after);
        // The stack follows with the page of the routed value, once.
        QSignalSpy& shown = c.replaces ? replaced : pushed;
        EXPECT_EQ(pushed.count() + replaced.count(), 1);
        ASSERT_EQ(shown.count(), 1);
        EXPECT_EQ(shown[0][0].toUrl(), destinations.page(c.routed)->component);
    }
}

// The flag is true only while the stack is empty. The first push turns it off, the second push and
// the first back() leave it alone, and the last back() turns it on, which makes two signals in
// all.
TEST_F(Router, TheBackgroundFlagFollowsTheStacksEmptiness)
{
    QSignalSpy flag(&theme, &AppTheme::allowUpdateBackgroundChanged);
    // Showing the stack does not write it.
    tabA.shown();
    EXPECT_EQ(flag.count(), 0);

    tabA.navigate(QStringLiteral("http://127.0.0.1/1"));
    EXPECT_FALSE(theme.allowUpdateBackground());
    tabA.navigate(QStringLiteral("http://127.0.0.1/2"));
    tabA.back();
    EXPECT_FALSE(theme.allowUpdateBackground());
    EXPECT_EQ(flag.count(), 1);
    tabA.back();
    EXPECT_TRUE(theme.allowUpdateBackground());
    EXPECT_EQ(flag.count(), 2);
}

TEST_F(Router, TheCurrentNavigatorIsTheStackShownLast)
{
    tabA.shown();
    tabB.shown();
    tabA.shown();
    ASSERT_TRUE(currentNavigator());
    currentNavigator()->navigate(QStringLiteral("http://127.0.0.1/deep"));
    EXPECT_EQ(tabA.depth(), 1);
    EXPECT_EQ(tabB.depth(), 0);
    // The current navigator is the stack's own object, not a new one made for the caller.
    EXPECT_EQ(currentNavigator().get(), tabA.navigator());
}

TEST_F(Router, ANavigatorOutlivingItsRouterDoesNothing)
{
    std::shared_ptr<INavigator> kept;
    {
        RouterHolder gone;
        gone.setDestinations(&destinations);
        gone.shown();
        // shown() has to come first, as it makes this stack's navigator the current one. The
        // shared pointer then keeps the navigator alive after its router is destroyed.
        kept = currentNavigator();
    }
    ASSERT_TRUE(kept);
    kept->navigate(QStringLiteral("http://127.0.0.1/x"));
    kept->back();

    // A page's box once the navigator itself is released.
    WeakRef<Navigator> box;
    {
        Navigator released(&tabA);
        box.setValue(&released);
        navigate(box, QStringLiteral("http://127.0.0.1/1"));
        EXPECT_EQ(tabA.depth(), 1);
    }
    // The box does not keep the navigator alive, so both calls now find nothing to act on. The
    // depth stays 1 because the route pushed earlier belongs to tabA, not to the navigator that
    // pushed it.
    navigate(box, QStringLiteral("http://127.0.0.1/2"));
    back(box);
    EXPECT_EQ(tabA.depth(), 1);
    EXPECT_EQ(exits, 0);
}

TEST(RouteArg, EqualityAndHashTakeAllThreeFields)
{
    const QVariant album = QVariant::fromValue(AlbumArgs{QStringLiteral("a1")});
    const RouteArg base(album, QStringLiteral("card"), QStringLiteral("home"));
    struct Case
    {
        const char* name;
        RouteArg other;
        bool equal;
    };
    // Each unequal case changes exactly one field of base, so a failure points at the field that
    // the comparison leaves out.
    const Case cases[] = {
        {"same", RouteArg(album, QStringLiteral("card"), QStringLiteral("home")), true},
        {"data",
         RouteArg(QVariant::fromValue(AlbumArgs{QStringLiteral("a2")}), QStringLiteral("card"),
                  QStringLiteral("home")),
         false},
        {"source", RouteArg(album, QStringLiteral("poster"), QStringLiteral("home")), false},
        {"namespace", RouteArg(album, QStringLiteral("card"), QStringLiteral("detail")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base == c.other, c.equal);
        EXPECT_EQ(QVariant::fromValue(base) == QVariant::fromValue(c.other), c.equal);
        if (c.equal) {
            // Equal values must hash alike under the same seed; a hash made with another seed may
            // differ.
            EXPECT_EQ(qHash(base, 7), qHash(c.other, 7));
        }
    }
    // The two values differ only in the third field, so this fails if the hash leaves that field
    // out.
    EXPECT_NE(qHash(base), qHash(RouteArg(album, QStringLiteral("card"), QStringLiteral("detail"))));
}

} // namespace
