// The store's open failure as a user started from the desktop sees it.
#include "StoreFailureNotice.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

using namespace orvane;

TEST(StoreFailureNotice, ShowsTheTextWithOneQuitButton)
{
    const QString text = "Orvane cannot open its store /x/<b>orvane.sqlite</b>: file is not a database.\n"
                         "Nothing was changed; move the file aside to start with an empty store.";
    const StoreFailureNotice::Window shown = StoreFailureNotice::create(text);
    ASSERT_TRUE(shown.window);
    EXPECT_TRUE(shown.window->isVisible());

    // Shown as it is, markup and all.
    const QList<QQuickItem*> items = shown.window->findChildren<QQuickItem*>();
    // Items without a text property give an invalid QVariant, which reads as an empty string and
    // so never matches.
    const auto label = std::find_if(items.begin(), items.end(), [&](QQuickItem* item) {
        return item->property("text").toString() == text;
    });
    ASSERT_NE(label, items.end());
    // The text property returns the tags whatever the format, so the match above would hold for
    // rich text too; only PlainText proves they are displayed literally.
    EXPECT_EQ((*label)->property("textFormat").toInt(), int(Qt::PlainText));

    // Matching the base class by name counts every kind of Quick Controls button without its
    // private header.
    const auto buttons = std::count_if(
        items.begin(), items.end(), [](QQuickItem* item) { return item->inherits("QQuickAbstractButton"); });
    EXPECT_EQ(buttons, 1);
    auto* quit = shown.window->findChild<QQuickItem*>("quitButton");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->property("text").toString(), "Quit");
    // Active focus also needs an active window, so the item's own focus flag is enough here.
    EXPECT_TRUE(quit->hasActiveFocus() || quit->property("focus").toBool());

    QSignalSpy quitRequested(shown.window.get(), SIGNAL(quitRequested()));
    QMetaObject::invokeMethod(quit, "clicked");
    EXPECT_EQ(quitRequested.count(), 1);
}

TEST(StoreFailureNotice, NoWindowWithoutADisplay)
{
    // The tests run offscreen: nothing to show, and nothing to wait for.
    EXPECT_FALSE(StoreFailureNotice::hasDisplay());
    // The check is that this returns: waiting for a Quit nobody can press would hang the test.
    StoreFailureNotice::show("not shown");
}
