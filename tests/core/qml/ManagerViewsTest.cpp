/*
 * Loads two QML views into a window and checks what they show, where focus lands and which signals
 * the key presses emit. ViewHost owns the window, the engine and the root item, and finds items
 * inside the view by name. Each test walks a table and builds a new host for every row, so focus
 * and signal counts do not carry over. Inside a row the order matters: the spies are attached
 * before the first key, and focus is awaited before a key is sent, because a key goes to whichever
 * item has focus at that moment.
 */
#include "core/platform/TVError.h"
#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace orvane;

namespace {

// One view on a 1920×1080 window of its own.
class ViewHost
{
public:
    // The properties are passed at creation, so bindings see them from their first evaluation. A
    // constructor cannot use ASSERT_*, so a failed load records a failure and leaves root_ null;
    // callers check root() before going on.
    ViewHost(const char* file, const QVariantMap& properties)
    {
        window_.resize(1920, 1080);
        window_.setColor(QColor(40, 60, 90)); // a page behind the view, to see the dimming
        QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Core/") + file));
        root_.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        if (!root_) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        // This sets the visual parent, which puts the item into the window's scene. Ownership
        // stays with root_.
        root_->setParentItem(window_.contentItem());
        root_->setSize(QSizeF(1920, 1080));
        // An item gets active focus only in an active window, and activation may come later than
        // this call. That is why focused() waits instead of looking once.
        window_.show();
        window_.requestActivate();
        // Whoever presents the view hands it the remote's focus.
        root_->forceActiveFocus();
    }

    QQuickItem* root() const { return root_.get(); }
    QQuickWindow* window() { return &window_; }

    template <class T = QQuickItem>
    T* child(const char* name) const
    {
        // findChild searches the whole tree by objectName, so the names used in the tests must
        // match those set in QML. The result is null if the view did not load or nothing matches
        // both name and type.
        return root_ ? root_->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }

    QString text(const char* name) const
    {
        // Looked up as a plain QObject so that labels and buttons both work. A missing item reads
        // as an empty string, which fails the comparison instead of crashing.
        QObject* item = child<QObject>(name);
        return item ? item->property("text").toString() : QString();
    }

    // Waits until the button has the remote's focus.
    bool focused(const char* name) const
    {
        // A button that does not exist answers false at once, without using up the waiting time.
        QQuickItem* button = child(name);
        return button && test::waitUntil([&] { return button->hasActiveFocus(); });
    }

    void grab(const QString& name)
    {
        // Both checks are non-fatal, so a failed screenshot does not keep the key presses after it
        // from being tested.
        const QImage image = window_.grabWindow();
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(test::saveScreen(image, name));
    }

private:
    // Members are destroyed in reverse order: the item goes first, while the engine that created
    // it and the window that shows it still exist. Keep root_ last.
    QQuickWindow window_;
    QQmlEngine engine_;
    std::unique_ptr<QQuickItem> root_;
};

// An action of std::nullopt makes a record without a recovery action, for which the alert is
// expected to hide its action button.
TVError errorRecord(const QString& title, const QString& message, ErrorSeverity severity,
                    const QString& context, std::optional<RecoveryAction> action)
{
    TVError error;
    error.title = title;
    error.message = message;
    error.severity = severity;
    error.context = context;
    error.recoveryAction = action;
    return error;
}

} // namespace

TEST(StorageWarningView, ShowsTheLevelTheFreeSpaceAndBothChoices)
{
    // Level 0 shares title, symbol and colour with level 1 and differs only in its message. A null
    // screen means that no screenshot is taken.
    const struct
    {
        int level;
        const char* title;
        const char* message;
        const char* symbol;
        QColor colour;
        const char* screen;
    } cases[] = {
        {0, "Low Storage Warning", "Storage space is sufficient", "exclamation", QColor("#FF9500"), nullptr},
        {1, "Low Storage Warning", "Storage space is running low. Consider deleting some downloads.",
         "exclamation", QColor("#FF9500"), "storage-warning-low"},
        {2, "Critical Storage Warning", "Storage space is critically low! Delete downloads to free up space.",
         "warning", QColor("#FF3B30"), "storage-warning-critical"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ViewHost host("TVStorageWarningView.qml", {{"warningLevel", c.level}, {"freeSpace", "1.5 GB"}});
        // The lines below dereference children of the root, so the test has to stop here if the
        // view did not load.
        ASSERT_NE(host.root(), nullptr);
        EXPECT_EQ(host.text("title"), QString::fromLatin1(c.title));
        EXPECT_EQ(host.text("message"), QString::fromLatin1(c.message));
        EXPECT_EQ(host.text("freeSpace"), "Free Space: 1.5 GB");
        EXPECT_EQ(host.child("symbol")->property("kind").toString(), QString::fromLatin1(c.symbol));
        EXPECT_EQ(host.child("symbol")->property("color").value<QColor>(), c.colour);
        EXPECT_EQ(host.text("clearCacheButton"), "Clear Cache");
        EXPECT_EQ(host.text("dismissButton"), "Dismiss");

        // The signals are declared in QML and have no C++ member pointer, hence the string form of
        // the spy.
        QSignalSpy clear(host.root(), SIGNAL(clearCache()));
        QSignalSpy dismiss(host.root(), SIGNAL(dismiss()));
        // No key has been sent yet: the view itself must put the first focus on this button.
        ASSERT_TRUE(host.focused("clearCacheButton"));
        if (c.screen)
            host.grab(QString::fromLatin1(c.screen));
        QTest::keyClick(host.window(), Qt::Key_Return);
        EXPECT_EQ(clear.count(), 1);
        QTest::keyClick(host.window(), Qt::Key_Right);
        ASSERT_TRUE(host.focused("dismissButton"));
        // Qt tells Return from the keypad's Enter. Using one on each button covers both keys.
        QTest::keyClick(host.window(), Qt::Key_Enter);
        EXPECT_EQ(dismiss.count(), 1);
        // Still 1 from the Return above, so Enter reached the dismiss button alone.
        EXPECT_EQ(clear.count(), 1);
    }
}

TEST(ErrorAlertView, ShowsTheRecordAndOffersItsRecoveryAction)
{
    // The last row has the dismiss action, so both buttons read "Dismiss". The left one must still
    // emit action(int) and only the right one dismiss().
    const struct
    {
        TVError error;
        const char* symbol;
        QColor colour;
        const char* actionLabel; // nullptr: no action button
        const char* contextLine; // nullptr: no context line
        const char* screen;
    } cases[] = {
        {errorRecord("Connection Timeout", "The server took too long to respond. Please try again.",
                     ErrorSeverity::recoverable, "load", RecoveryAction::retry),
         "retry", QColor("#FFCC00"), "Retry", "Context: load", "error-alert-recoverable"},
        {errorRecord("Server Unreachable",
                     "Cannot connect to the media server. Please check the server address.",
                     ErrorSeverity::critical, "", RecoveryAction::settings),
         "cross", QColor("#FF3B30"), "Open Settings", nullptr, "error-alert-critical"},
        {errorRecord("<b>Error</b>", "disk full", ErrorSeverity::warning, "", std::nullopt), "warning",
         QColor("#FF9500"), nullptr, nullptr, "error-alert-warning-no-action"},
        {errorRecord("Heads up", "Support is one call away.", ErrorSeverity::info, "settings",
                     RecoveryAction::contact),
         "info", QColor("#007AFF"), "Contact Support", "Context: settings", nullptr},
        {errorRecord("Stale", "Dismiss twice.", ErrorSeverity::info, "", RecoveryAction::dismiss), "info",
         QColor("#007AFF"), "Dismiss", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.title.toStdString());
        ViewHost host("TVErrorAlertView.qml", {{"error", QVariant::fromValue(c.error)}});
        ASSERT_NE(host.root(), nullptr);
        EXPECT_EQ(host.text("title"), c.error.title) << "shown as it is, markup included";
        // The text property returns its source even when markup is rendered, so the comparison
        // above cannot tell the difference for "<b>Error</b>". The format has to be checked as
        // well.
        EXPECT_EQ(host.child("title")->property("textFormat").toInt(), 0 /* Text.PlainText */);
        EXPECT_EQ(host.text("message"), c.error.message);
        EXPECT_EQ(host.child("symbol")->property("kind").toString(), QString::fromLatin1(c.symbol));
        EXPECT_EQ(host.child("symbol")->property("color").value<QColor>(), c.colour);
        EXPECT_EQ(host.child("context")->isVisible(), c.contextLine != nullptr);
        if (c.contextLine) {
            EXPECT_EQ(host.text("context"), QString::fromLatin1(c.contextLine));
        }
        EXPECT_EQ(host.child("actionButton")->isVisible(), c.actionLabel != nullptr);
        EXPECT_EQ(host.text("dismissButton"), "Dismiss");

        QSignalSpy action(host.root(), SIGNAL(action(int)));
        QSignalSpy dismiss(host.root(), SIGNAL(dismiss()));
        // With an action button, focus starts there and Right moves it to the dismiss button.
        // Without one, the dismiss button must have focus from the start, and no arrow key is
        // sent.
        if (c.actionLabel) {
            EXPECT_EQ(host.text("actionButton"), QString::fromLatin1(c.actionLabel));
            ASSERT_TRUE(host.focused("actionButton"));
            if (c.screen)
                host.grab(QString::fromLatin1(c.screen));
            QTest::keyClick(host.window(), Qt::Key_Return);
            ASSERT_EQ(action.count(), 1);
            // The signal carries the enum as an int. The dereference holds because every row with
            // an action label also has a recovery action.
            EXPECT_EQ(action.at(0).at(0).toInt(), int(*c.error.recoveryAction));
            QTest::keyClick(host.window(), Qt::Key_Right);
        } else if (c.screen) {
            ASSERT_TRUE(host.focused("dismissButton"));
            host.grab(QString::fromLatin1(c.screen));
        }
        ASSERT_TRUE(host.focused("dismissButton"));
        QTest::keyClick(host.window(), Qt::Key_Return);
        EXPECT_EQ(dismiss.count(), 1);
        // Dismissing must not emit the action again: the count stays at 1 from the first Return,
        // or at 0 where there is no action.
        EXPECT_EQ(action.count(), c.actionLabel ? 1 : 0);
    }
}
