#pragma once

// One of the favourites, history and search pages offscreen on a dark 1920×1080 window, as
// a tab makes it: from its file with a navigator that records what the page pushes, and
// whatever other properties the test hands in (a "launcher" entry stands for the stage's
// recording launcher).

#include "support/EncodedImage.h"
#include "support/FixtureHttpServer.h"
#include "support/QuickItems.h"
#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include "settings/AppearancesSettings.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <memory>

namespace orvane::test {

// What a page pushes onto its tab's stack, in order.
class ListsNavigator : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void navigate(const QVariant& route) { routes.append(route); }
    Q_INVOKABLE void back() {}

    QVariantList routes;
};

// Stands for the media launcher: keeps the items it is asked to play.
class ListsLauncher : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void openVideo(const QVariant& media) { played.append(media); }

    QVariantList played;
};

// Keeps the appearance settings the pages read for the test's length.
class ListsAppearance
{
public:
    ListsAppearance()
        : loading_(AppearancesSettings::shared().showPageLoading())
        , hideScrollBar_(AppearancesSettings::shared().hideListScrollBar())
    {}
    ~ListsAppearance()
    {
        AppearancesSettings::shared().setShowPageLoading(loading_);
        AppearancesSettings::shared().setHideListScrollBar(hideScrollBar_);
    }
    ListsAppearance(const ListsAppearance&) = delete;
    ListsAppearance& operator=(const ListsAppearance&) = delete;

private:
    bool loading_;
    bool hideScrollBar_;
};

class ListsStage
{
public:
    ListsStage(const QString& file, QVariantMap properties)
    {
        posters.serveBytes("/poster.png", encodedImage(QSize(300, 450), QColor(0x3a, 0x6e, 0xa5)),
                           "image/png");
        posters.serveBytes("/still.png", encodedImage(QSize(640, 360), QColor(0xa5, 0x5a, 0x3a)),
                           "image/png");
        window.resize(1920, 1080);
        window.setColor(QColor(0x10, 0x14, 0x1c));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        properties.insert(QStringLiteral("navigator"),
                          QVariant::fromValue(static_cast<QObject*>(&navigator)));
        if (properties.contains(QStringLiteral("launcher")))
            properties.insert(QStringLiteral("launcher"),
                              QVariant::fromValue(static_cast<QObject*>(&launcher)));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/") + file));
        page.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        if (!page) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        page->setParentItem(window.contentItem());
        window.show();
        window.requestActivate();
        EXPECT_TRUE(waitUntil([&] { return window.isActive(); }));
        page->forceActiveFocus();
    }

    QString posterUrl() const { return posters.url(QStringLiteral("/poster.png")).toString(); }
    QString stillUrl() const { return posters.url(QStringLiteral("/still.png")).toString(); }

    QQuickItem* item(const QString& name) const { return findItem(page.get(), name); }
    QList<QQuickItem*> items(const QString& name) const { return findItems(page.get(), name); }

    // Whether the named item, or something inside it, holds the remote's focus.
    bool focusedIn(const QString& name) const
    {
        return waitUntil([&] {
            for (QQuickItem* at = window.activeFocusItem(); at; at = at->parentItem()) {
                if (at->objectName() == name)
                    return true;
            }
            return false;
        });
    }

    void key(Qt::Key key) { QTest::keyClick(&window, key); }
    void type(const QString& text)
    {
        for (const QChar letter : text)
            QTest::keyClick(&window, letter.toLatin1());
    }

    void settle()
    {
        waitUntil([] { return false; }, std::chrono::milliseconds(100));
    }
    // Once the page stopped scrolling and the pictures it asked for arrived.
    void grab(const QString& name)
    {
        settle();
        waitUntil([&] {
            const QList<QQuickItem*> pictures = items(QStringLiteral("artworkImage"));
            return std::all_of(pictures.cbegin(), pictures.cend(), [](QQuickItem* image) {
                return readProperty(image, "source").toString().isEmpty() ||
                       readProperty(image, "status").toInt() != 2;
            });
        });
        settle();
        grabScreen(window, QStringLiteral("pages-lists-") + name);
    }

    FixtureHttpServer posters;
    ListsNavigator navigator;
    // Handed to pages that play, in place of the shared launcher, when the test names it.
    ListsLauncher launcher;
    QQuickWindow window;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> page;
};

} // namespace orvane::test
