/*
 * Drives the focus manager and reads back two traces, the log lines held by a capture sink and the
 * posts on the default notification center, besides its own getters. The sink and the observer
 * must exist before the operations they are to record. The tests of behaviour each build a private
 * manager, so path, focused item and guides start empty; the last test looks at the shared one.
 */
#include "components/FocusManager.h"
#include "core/platform/Log.h"
#include "core/platform/NotificationCenter.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// The messages of the captured log lines, without the file, function and line before them.
QStringList messages(const log::CaptureSink& sink)
{
    QStringList list;
    // Sections split at single spaces and count from 0, so 1 to -1 keeps all that follows the
    // first space. This holds as long as the prefix itself has no space in it.
    for (const QString& entry : sink.entries())
        list.append(entry.section(u' ', 1, -1));
    return list;
}

// Collects the "FocusDidChange" announcements while it lives.
class FocusPosts
{
public:
    // The observer captures this, so the object must stay where it is: a copy would hold the same
    // token and remove it a second time.
    FocusPosts()
        : token_(NotificationCenter::defaultCenter().addObserver(
              QStringLiteral("FocusDidChange"), nullptr,
              [this](const QString&, const QVariantMap& info) { posts.append(info); }))
    {}
    ~FocusPosts() { NotificationCenter::defaultCenter().removeObserver(token_); }

    // Declared before token_, so the list is built before the observer that appends to it is
    // registered.
    QList<QVariantMap> posts;

private:
    NotificationCenter::Token token_;
};

FocusGuideConfig guide(const char* identifier, const char* destination)
{
    FocusGuideConfig config;
    config.identifier = QString::fromLatin1(identifier);
    config.sourceView = QStringLiteral("row");
    config.destinationView = QString::fromLatin1(destination);
    config.direction = UIFocusHeading::Down;
    return config;
}

} // namespace

TEST(FocusManager, LogsEachOperationAndAnnouncesEveryFocusedItem)
{
    FocusManager manager(nullptr);
    FocusPosts posts;
    log::CaptureSink sink;

    manager.updateFocus(QStringLiteral("card-1"));
    manager.updateFocus(QStringLiteral("card-1"));
    manager.pushFocusContext(QStringLiteral("home"));
    manager.pushFocusContext(QStringLiteral("row"));
    manager.popFocusContext();
    EXPECT_EQ(manager.focusPath(), QStringList{"home"});
    manager.clearFocusContext();
    // Ten operations give nine log lines, because this pop finds the path already emptied.
    manager.popFocusContext(); // empty: silent
    manager.registerFocusGuide(guide("g", "a"));
    manager.removeFocusGuide(QStringLiteral("g"));
    manager.removeFocusGuide(QStringLiteral("never"));

    EXPECT_EQ(messages(sink), (QStringList{
                                  "Focus updated to: card-1",
                                  "Focus updated to: card-1",
                                  "Pushing focus context: home",
                                  "Pushing focus context: row",
                                  "Popped focus context: row",
                                  "Clearing focus context",
                                  "Registering focus guide: g",
                                  "Removing focus guide: g",
                                  "Removing focus guide: never",
                              }));
    // messages() cuts the prefix off, so the function name is checked on the raw entry.
    EXPECT_TRUE(sink.entries().first().contains(QStringLiteral("[updateFocus(to:)]:")));
    // The same identifier again is announced again; clearing announces nothing.
    ASSERT_EQ(posts.posts.size(), 2);
    EXPECT_EQ(posts.posts[1], (QVariantMap{{"focusedItem", "card-1"}}));
    // card-1 was the last item set, so the steps after it must drop the focused item as well as
    // the path.
    EXPECT_FALSE(manager.currentFocusedItem());
    EXPECT_TRUE(manager.focusPath().isEmpty());
    EXPECT_TRUE(manager.allFocusGuides().isEmpty());
}

TEST(FocusManager, KeepsOneGuidePerIdentifier)
{
    FocusManager manager(nullptr);
    manager.registerFocusGuide(guide("b", "first"));
    manager.registerFocusGuide(guide("a", "other"));
    manager.registerFocusGuide(guide("b", "second"));
    const QList<FocusGuideConfig> guides = manager.allFocusGuides();
    ASSERT_EQ(guides.size(), 2);
    // The list is ordered by identifier, not by registration: "b" came first yet stands second,
    // with the destination of its later registration.
    EXPECT_EQ(guides[0].identifier, "a");
    EXPECT_EQ(guides[1].destinationView, "second");
    EXPECT_EQ(guides[1].direction, UIFocusHeading::Down);
}

TEST(FocusManager, LogsItsTreeFreshAndFilled)
{
    FocusManager manager(nullptr);
    {
        // This sink ends with its block, before the manager is filled.
        log::CaptureSink sink;
        manager.logFocusTree();
        EXPECT_EQ(messages(sink),
                  (QStringList{"=== Focus Tree ===", "Current focused item: none", "Focus path: []",
                               "Registered focus guides: []", "=================="}));
    }
    manager.updateFocus(QStringLiteral("poster \"7\""));
    manager.pushFocusContext(QStringLiteral("home"));
    manager.pushFocusContext(QStringLiteral("row"));
    manager.registerFocusGuide(guide("up", "tabs"));
    manager.registerFocusGuide(guide("down", "grid"));
    // Created after the updates, so their own log lines stay out of the comparison.
    log::CaptureSink sink;
    manager.logFocusTree();
    EXPECT_EQ(messages(sink),
              (QStringList{"=== Focus Tree ===", "Current focused item: poster \"7\"",
                           R"(Focus path: ["home", "row"])", R"(Registered focus guides: ["down", "up"])",
                           "=================="}));
}

TEST(FocusManager, IsOneSharedInstance)
{
    EXPECT_EQ(&FocusManager::shared(), &FocusManager::shared());
    // Both engine pointers may be null here; the shared object is returned all the same.
    EXPECT_EQ(FocusManager::create(nullptr, nullptr), &FocusManager::shared());
}
