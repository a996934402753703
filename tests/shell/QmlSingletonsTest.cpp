// The shell's singletons as QML sees them: the shared instances, not copies.

#include "shell/AppPageProps.h"
#include "shell/TabViewModel.h"
#include "shell/ViewStore.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

using namespace orvane;

namespace {

// One QtObject binds to the shell's singletons by their QML names, and the test reads it in two
// rounds. The first expects the starting values, so it has to come before the C++ side changes
// anything. The second changes the shared objects through shared() and expects the existing
// bindings to follow, which they could not do if QML had been given instances of its own.
TEST(ShellSingletons, QmlReadsTheSharedInstances)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Orvane.Shell
        QtObject {
            property bool homeLoading: ViewStore.homePageData.isLoading
            property int recommendations: ViewStore.homePageData.recommendationMedias.count
            property int carouselIndex: ViewStore.homeViewModel.carouseViewModel.selectedCarouselIndex
            property url backdrop: ViewStore.theme.style.bgImage
            property string tab: TabViewModel.tab.selectedTabIndex
            property bool tabBarVisible: TabViewModel.ui.visible
            property real topMargin: AppPageProps.kScrollContentTopMargin
            property QtObject tabs: TabViewModel
            property QtObject props: AppPageProps
            property QtObject store: ViewStore
        })",
                      QUrl("qrc:/test.qml"));
    // Declared after the engine, so the object and its bindings are destroyed first.
    const std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_FALSE(object->property("homeLoading").toBool());
    EXPECT_EQ(object->property("recommendations").toInt(), 0);
    EXPECT_EQ(object->property("carouselIndex").toInt(), 0);
    EXPECT_EQ(object->property("backdrop").toUrl(), PageBackground::defaultImage());
    // The selected tab is identified by a name here, not by a number, hence the string property.
    EXPECT_EQ(object->property("tab").toString(), "home");
    EXPECT_TRUE(object->property("tabBarVisible").toBool());
    EXPECT_EQ(object->property("topMargin").toDouble(), 44);

    // Bindings follow the shared objects.
    TabViewModel::shared().ui()->smart().setVisible(false);
    ViewStore::shared().homePageData()->setIsLoading(true);
    // Comparing addresses rules out a separate instance that merely holds equal values.
    EXPECT_EQ(object->property("tabs").value<QObject*>(), &TabViewModel::shared());
    EXPECT_EQ(object->property("props").value<QObject*>(), &AppPageProps::shared());
    EXPECT_EQ(object->property("store").value<QObject*>(), &ViewStore::shared());
    // No wait is needed: a binding is evaluated again as soon as the property it reads signals its
    // change.
    EXPECT_FALSE(object->property("tabBarVisible").toBool());
    EXPECT_TRUE(object->property("homeLoading").toBool());
}

} // namespace
