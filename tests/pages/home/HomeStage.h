/*
 * Builds items and libraries for a test to feed in, then loads the page inside a small QML wrapper
 * whose properties carry the data, carousel model, theme and navigator. The constructor does the
 * whole setup: it serves the pictures, creates the QML, shows the window and waits for it to
 * become active. After that a test fills the models, sends keys to the window, and reads the
 * result from the QML items by object name or from the navigator's record.
 */
#pragma once

// The home page offscreen on a 1920×1080 stage, over page data the test fills, with a
// navigator that records what the page pushes and posters from a loopback server.

#include "support/EncodedImage.h"
#include "support/FixtureHttpServer.h"
#include "support/QuickItems.h"
#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include "model/ORVXMediaModel.h"
#include "shell/AppTheme.h"
#include "shell/CarouseViewModel.h"
#include "shell/HomePageData.h"

#include <gtest/gtest.h>

#include <QImage>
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
class HomeNavigator : public QObject
{
    Q_OBJECT

public:
    // Only records the route, so the page under test stays in place and a test can read several
    // pushes one after another.
    Q_INVOKABLE void navigate(const QVariant& route) { routes.append(route); }
    Q_INVOKABLE void back() { ++backs; }

    QVariantList routes;
    int backs = 0;
};

inline ORVXMediaModel homeItem(const QString& id, const QString& type, const QString& picture = {})
{
    ORVXMediaModel item;
    // An empty id leaves the field at its default instead of storing an empty string, so a test
    // can build an item without an id.
    if (!id.isEmpty())
        item.id = id;
    item.title = QStringLiteral("Title ") + id;
    item.type = type;
    // Without a picture the image pointer stays null; with one, the same address serves as both
    // primary and backdrop.
    if (!picture.isEmpty()) {
        item.image = std::make_shared<ORVXImageModel>();
        item.image->primary = picture;
        item.image->backdrop = picture;
    }
    return item;
}

inline QList<ORVXMediaModel> homeItems(const QStringList& ids, const QString& picture = {})
{
    QList<ORVXMediaModel> items;
    for (const QString& id : ids)
        items.append(homeItem(id, QStringLiteral("Movie"), picture));
    return items;
}

inline ORVXAlbumModel homeLibrary(const QString& id, std::optional<QString> title)
{
    ORVXAlbumModel album;
    album.id = id;
    album.title = std::move(title);
    album.type = QStringLiteral("movies");
    return album;
}

// The page over the test's own page data, carousel model and theme (viewport 1920×1080),
// or over a store's page data and carousel model.
class HomeStage
{
public:
    // Each argument falls back on its own to the stage's member when null. Objects passed in are
    // not owned and must outlive the stage.
    explicit HomeStage(HomePageData* shownData = nullptr, CarouseViewModel* shownCarousel = nullptr)
    {
        theme.setViewport(QSizeF(1920, 1080));
        posters.serveBytes("/poster.png", encodedImage(QSize(300, 450), QColor(0x3a, 0x6e, 0xa5)),
                           "image/png");
        posters.serveBytes("/backdrop.png", encodedImage(QSize(640, 360), QColor(0xa5, 0x5a, 0x3a)),
                           "image/png");

        window.resize(1920, 1080);
        window.setColor(QColor(0x10, 0x14, 0x1c));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // The wrapper's properties are bound into the page, so setting one on root later, such as
        // stageSignedIn, reaches the page too.
        component.setData("import QtQuick\nimport Orvane.Pages\n"
                          "FocusScope { width: 1920; height: 1080; focus: true\n"
                          "  property var stageData; property var stageCarousel; property var stageTheme\n"
                          "  property QtObject stageNavigator; property bool stageSignedIn: true\n"
                          "  HomePage { objectName: 'page'; focus: true; homeData: stageData;\n"
                          "    carouselModel: stageCarousel; theme: stageTheme; navigator: stageNavigator;\n"
                          "    signedIn: stageSignedIn }\n"
                          "}\n",
                          QUrl(QStringLiteral("homeStage.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties({
            {QStringLiteral("stageData"), QVariant::fromValue(shownData ? shownData : &data)},
            {QStringLiteral("stageCarousel"), QVariant::fromValue(shownCarousel ? shownCarousel : &carousel)},
            {QStringLiteral("stageTheme"), QVariant::fromValue(&theme)},
            {QStringLiteral("stageNavigator"), QVariant::fromValue(&navigator)},
        })));
        // A constructor cannot use the ASSERT macros, so a failed load is recorded and page stays
        // null; tests must check it before using it.
        if (!root) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        // This sets only the visual parent; the unique_ptr still owns the item.
        root->setParentItem(window.contentItem());
        window.show();
        window.requestActivate();
        EXPECT_TRUE(waitUntil([&] { return window.isActive(); }));
        page = item("page");
    }

    QString posterUrl() const { return posters.url(QStringLiteral("/poster.png")).toString(); }
    QString backdropUrl() const { return posters.url(QStringLiteral("/backdrop.png")).toString(); }

    // Fills the stage's own models, which the page does not show where the constructor was given
    // others.
    void setRecommendations(const QList<ORVXMediaModel>& items)
    {
        data.setRecommendationMedias(items);
        carousel.setRecommendationMedias(items);
    }

    QQuickItem* item(const QString& name) const { return findItem(root.get(), name); }
    QList<QQuickItem*> items(const QString& name) const { return findItems(root.get(), name); }

    // Whether the named item, or something inside it, holds the remote's focus.
    bool focusedIn(const QString& name) const
    {
        // The item is looked up again on each try, as it may not exist yet.
        return waitUntil([&] {
            QQuickItem* found = item(name);
            return found && found->hasActiveFocus();
        });
    }

    // The remote lands on the page as it does from the tab bar: on the first row shown.
    void enterPage() { QMetaObject::invokeMethod(page, "enterFirst"); }

    void key(Qt::Key key) { QTest::keyClick(&window, key); }
    void settle()
    {
        // The condition is never true, so this waits out the full 100 ms.
        waitUntil([] { return false; }, std::chrono::milliseconds(100));
    }
    // Once the page stopped scrolling and the pictures it asked for arrived.
    void grab(const char* name)
    {
        settle();
        // An image holds up the grab only while it has a source and its status is 2. The wait's
        // result is not checked, so a timeout still takes the picture.
        waitUntil([&] {
            const QList<QQuickItem*> pictures = items(QStringLiteral("artworkImage"));
            return std::all_of(pictures.cbegin(), pictures.cend(), [](QQuickItem* image) {
                return readProperty(image, "source").toString().isEmpty() ||
                       readProperty(image, "status").toInt() != 2;
            });
        });
        settle();
        grabScreen(window, QStringLiteral("home-") + QString::fromLatin1(name));
    }

    // Members are destroyed in reverse order: root goes first, before the engine, window and
    // models it uses, so keep it declared after them.
    FixtureHttpServer posters;
    HomePageData data;
    CarouseViewModel carousel;
    AppTheme theme;
    HomeNavigator navigator;
    QQuickWindow window;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> root;
    QQuickItem* page = nullptr;
};

} // namespace orvane::test
