#pragma once

#include "ClosingNavigator.h"
#include "PlayerStage.h"

#include "player/PlayerControlCallbacks.h"
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerPage.h"
#include "player/PlayerPageArgs.h"
#include "player/PlayerPageController.h"
#include "player/PlayerViewModel.h"
#include "support/ManualClock.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <optional>

namespace orvane::test {

// The page in a 1920×1080 window, made as the router makes it, with the comment search of
// the test.
struct PageWindow
{
    // Whether the video is paused the moment the engine tells its first position. A test
    // whose checks could outlast a short clip on a loaded machine pauses it there, before
    // any wait of its own can fall behind.
    enum class AtFirstPosition
    {
        plays,
        pauses
    };

    // The controls' hide timer stands still: on a loaded machine the fifteen seconds could
    // pass while a test is still looking at the bar. A test moves it when it wants them gone.
    ManualClock hideClock;
    QQuickWindow window;
    QQmlEngine engine;
    test::ClosingNavigator navigator;
    QPointer<PlayerPage> page;
    QList<std::pair<QString, int>> danmakuSearches;
    // The first position the engine told, noted from the page's making on: on a loaded
    // machine the video may have played on before the window becomes active.
    std::optional<double> firstProgress;

    explicit PageWindow(const PlayerPageArgs& args, AtFirstPosition atFirstPosition = AtFirstPosition::plays)
    {
        window.resize(1920, 1080);
        window.setColor(Qt::black);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine,
                                QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Player/PlayerPageView.qml")));
        QObject* made = component.beginCreate(engine.rootContext());
        page = qobject_cast<PlayerPage*>(made);
        if (!page) {
            ADD_FAILURE() << component.errorString().toStdString();
            delete made;
            return;
        }
        if (QObject* controls = page->findChild<QObject*>(QStringLiteral("controlLayer")))
            controls->setProperty("clock", QVariant::fromValue<QObject*>(&hideClock));
        else
            ADD_FAILURE() << "the page has no control layer";
        page->setProperty("route", QVariant::fromValue(args));
        page->setProperty("navigator", QVariant::fromValue<QObject*>(&navigator));
        page->controller()->setDanmakuSearch([this](const QString& keyword, int index) {
            danmakuSearches.append({keyword, index});
        });
        component.completeCreate();
        const auto playback = page->viewModel()->mediaPlaybackState();
        QObject::connect(playback.get(), &PlayerMediaPlaybackState::progressChanged, page,
                         [this, playback, atFirstPosition] {
                             if (firstProgress)
                                 return;
                             firstProgress = playback->progress();
                             if (atFirstPosition == AtFirstPosition::pauses)
                                 page->callbacks()->pause();
                         });
        navigator.page = page;
        page->setSize(QSizeF(1920, 1080));
        page->setParentItem(window.contentItem());
        window.show();
        window.requestActivate();
        EXPECT_TRUE(test::waitUntil([&] { return window.isActive(); }));
    }
    ~PageWindow() { delete page; }

    PlayerViewModel& viewModel() const { return *page->viewModel(); }
    QQuickItem* item(const QString& name) const { return itemNamed(page.data(), name); }
};

} // namespace orvane::test
