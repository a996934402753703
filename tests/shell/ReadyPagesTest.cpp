// Pages made ahead: a kept page waits made and hidden, a push takes it with the route's
// properties, another is made after it, and the stack's letting it go deletes it.

#include "shell/ReadyPages.h"
#include "core/platform/Log.h"
#include "shell/RouteDestinations.h"
#include "support/BackStage.h"
#include "support/QuickItems.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

using namespace orvane;

namespace {

// A tab's stack as the root page drives it, with its pages kept ready under a hidden holder.
class ReadyStage
{
public:
    ReadyStage()
    {
        EXPECT_TRUE(folder_.isValid());
        RouteDestinations::shared().clear();
        // Made in slices between frames, as in the app's window.
        engine_.setIncubationController(window_.incubationController());
        root_ = test::showOnBackStage(engine_, window_, "import QtQuick.Controls\n", R"(
  StackView { id: stack; objectName: "stack"; anchors.fill: parent; initialItem: Item {} }
  Item { id: holder; objectName: "holder"; visible: false; anchors.fill: parent }
  ReadyPages { id: ready; objectName: "ready"; holder: holder; firstDelay: 0; delay: 0 }
  function open(page, properties) {
      const made = ready.take(page, properties)
      return made ? stack.push(made) : stack.push(page, properties)
  }
  function back() { stack.pop() }
)");
    }

    ~ReadyStage() { RouteDestinations::shared().clear(); }

    // A page file in the stage's folder.
    QUrl page(const char* name, const QByteArray& text)
    {
        QFile file(folder_.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return QUrl::fromLocalFile(file.fileName());
    }

    ReadyPages* ready() const { return root_->findChild<ReadyPages*>(QStringLiteral("ready")); }
    QQuickItem* holder() const { return test::findItem(root_.get(), QStringLiteral("holder")); }

    // What the root page does on a route: the kept page when one waits, else one made now.
    QQuickItem* open(const QUrl& page, const QVariantMap& properties)
    {
        QVariant made;
        QMetaObject::invokeMethod(root_.get(), "open", Q_RETURN_ARG(QVariant, made), Q_ARG(QVariant, page),
                                  Q_ARG(QVariant, properties));
        return qvariant_cast<QQuickItem*>(made);
    }
    void back() { QMetaObject::invokeMethod(root_.get(), "back"); }

    // The pages waiting under the holder.
    QList<QQuickItem*> waiting() const { return holder()->childItems(); }

private:
    QTemporaryDir folder_;
    QQuickWindow window_;
    QQmlEngine engine_;
    std::unique_ptr<QQuickItem> root_;
};

const QByteArray detailPage = R"(import QtQuick
Item {
    property var navigator: null
    property string label: "unset"
    objectName: "detail"
}
)";

TEST(ReadyPages, AKeptPageWaitsMadeAndIsHandedOverWithTheRoutesProperties)
{
    ReadyStage stage;
    const QUrl page = stage.page("Detail.qml", detailPage);
    RouteDestinations::shared().keepReady(RoutePage{page, {{"label", "waiting"}}});
    ASSERT_TRUE(stage.ready());
    stage.ready()->setActive(true);

    ASSERT_TRUE(test::waitUntil([&] { return stage.ready()->isReady(page); }));
    ASSERT_EQ(stage.waiting().size(), 1);
    const QPointer<QQuickItem> first = stage.waiting().front();
    EXPECT_FALSE(first->isVisible()) << "waits hidden";

    // The route's properties come through the router's script, an object among them.
    QObject navigator;
    QQuickItem* shown = stage.open(page, {{"label", "a7"}, {"navigator", QVariant::fromValue(&navigator)}});
    EXPECT_EQ(shown, first.data());
    EXPECT_EQ(shown->property("label").toString(), u"a7");
    EXPECT_EQ(shown->property("navigator").value<QObject*>(), &navigator);
    EXPECT_TRUE(test::waitUntil([&] { return shown->isVisible(); }));

    // The next one is made while the first is shown; it is another page.
    ASSERT_TRUE(test::waitUntil([&] { return stage.ready()->isReady(page); }));
    ASSERT_EQ(stage.waiting().size(), 1);
    EXPECT_NE(stage.waiting().front(), first.data());
    EXPECT_EQ(stage.waiting().front()->property("label").toString(), u"waiting");

    // Let go by its stack, the page is deleted, not kept hidden.
    stage.back();
    EXPECT_TRUE(test::waitUntil([&] { return first.isNull(); }));
    EXPECT_EQ(stage.waiting().size(), 1);
}

TEST(ReadyPages, OnlyAKeptPageThatCanBeMadeIsHandedOver)
{
    ReadyStage stage;
    const QUrl kept = stage.page("Detail.qml", detailPage);
    const QUrl broken = stage.page("Broken.qml", "import QtQuick\nItem { width: }\n");
    const QUrl notItem = stage.page("NotItem.qml", "import QtQml\nQtObject {}\n");
    const QUrl other = stage.page("Other.qml", detailPage);
    for (const QUrl& page : {kept, broken, notItem})
        RouteDestinations::shared().keepReady(RoutePage{page, {{"label", "waiting"}}});
    log::CaptureSink sink;
    stage.ready()->setActive(true);
    // The pages compile apart, in no fixed order: the broken one may fail after the kept one
    // is made.
    ASSERT_TRUE(test::waitUntil([&] { return stage.ready()->isReady(kept); }));
    EXPECT_TRUE(test::waitUntil([&] { return sink.contains(QStringLiteral("Broken.qml")); }));

    EXPECT_EQ(stage.ready()->take(other, {}), nullptr) << "not kept";
    EXPECT_EQ(stage.ready()->take(notItem, {}), nullptr) << "not an item";
    EXPECT_EQ(stage.ready()->take(broken, {}), nullptr) << "does not compile";
    EXPECT_EQ(stage.waiting().size(), 1) << "only the kept page that could be made";

    // Those pages are made the usual way.
    QQuickItem* shown = stage.open(other, {{"label", "made now"}});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->property("label").toString(), u"made now");
}

// Inactive, nothing is made; a kept page asked for before it was begun is made the usual way.
TEST(ReadyPages, NothingIsMadeWhileInactive)
{
    ReadyStage stage;
    const QUrl page = stage.page("Detail.qml", detailPage);
    RouteDestinations::shared().keepReady(RoutePage{page, {{"label", "waiting"}}});
    test::waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(stage.ready()->isReady(page));
    EXPECT_TRUE(stage.waiting().isEmpty());
    QQuickItem* shown = stage.open(page, {{"label", "a1"}});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->property("label").toString(), u"a1");
}

} // namespace
