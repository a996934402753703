#pragma once

#include "settings-pages/SettingPage.h"
#include "settings-pages/SettingsPages.h"
#include "settings/SettingPageArgs.h"
#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"
#include "shell/TabViewModel.h"
#include "support/BackStage.h"
#include "support/QuickItems.h"
#include "support/RestoredPreferences.h"
#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace orvane::test {

// The settings route row, with a stand-in for each category page this build does not have yet.
inline RoutePage settingPageOrStandIn(const QVariant& value)
{
    static const QUrl standIn = QUrl::fromLocalFile(
        QStringLiteral(ORVANE_SOURCE_DIR "/tests/settings-pages/stubs/StandInSettingsPage.qml"));
    const QString path = value.value<SettingPageArgs>().path;
    RoutePage page = path == u"setting" ? SettingPage::route(value) : SettingPage::detailView(path);
    if (!QFile::exists(QLatin1Char(':') + page.component.path()))
        page = {standIn, {{QStringLiteral("label"), page.component.fileName().chopped(4)}}, false};
    return page;
}

// A test of a page that changes settings: the standard preferences come back after it.
class SettingsPageTest : public ::testing::Test
{
    RestoredPreferences preferences_;
};

// A 1920×1080 stage whose root takes Back as the app's window does. `body` is the QML inside
// it; it may use Orvane.Shell and Orvane.Settings.
class SettingsStage
{
public:
    explicit SettingsStage(const QByteArray& body)
    {
        root_ = test::showOnBackStage(engine_, window_, "import Orvane.Settings\n", body);
    }

    // The root tab page with the home tab (a stub) and the settings tab, the settings tab
    // chosen and the remote on the tab bar.
    static std::unique_ptr<SettingsStage> rootPage()
    {
        RootTabs& tabs = RootTabs::shared();
        tabs.clearPages();
        tabs.registerPage(RootTab::home, stubPage());
        RouteDestinations& routes = RouteDestinations::shared();
        routes.clear();
        registerSettingsPages(tabs, routes);
        routes.add(QMetaType::fromType<SettingPageArgs>(), &settingPageOrStandIn);
        TabViewModel::shared().tab()->setSelectedTabIndex(RootTab::setting);
        TabViewModel::shared().ui()->setVisibleValue(true);
        return std::make_unique<SettingsStage>("MobileRootPage { objectName: 'root'; focus: true }");
    }

    QQuickItem* root() const { return root_.get(); }

    QQuickItem* item(const QString& name) const { return findItem(root_.get(), name); }

    QQuickItem* waitForItem(const QString& name) const
    {
        QQuickItem* found = nullptr;
        waitUntil([&] { return (found = item(name)) != nullptr; });
        return found;
    }

    // The settings stack's top page once its transition ended.
    QQuickItem* top() const
    {
        QQuickItem* stack = nullptr;
        QQuickItem* page = nullptr;
        waitUntil([&] {
            stack = item(QStringLiteral("stack_setting"));
            page = stack ? qvariant_cast<QQuickItem*>(readProperty(stack, "currentItem")) : nullptr;
            return page && !readProperty(stack, "busy").toBool();
        });
        return page;
    }

    bool focused(const QString& name) const
    {
        return waitUntil([&] {
            QQuickItem* found = item(name);
            return found && found->hasActiveFocus();
        });
    }

    QQuickWindow& window() { return window_; }

    void key(Qt::Key key) { QTest::keyClick(&window_, key); }
    void keys(Qt::Key key, int times)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&window_, key);
    }
    void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(&window_, c.toLatin1());
    }

    void grab(const char* name)
    {
        grabScreen(window_, QStringLiteral("settings-") + QString::fromLatin1(name));
    }

private:
    QQuickWindow window_;
    QQmlEngine engine_;
    std::unique_ptr<QQuickItem> root_;
};

} // namespace orvane::test
