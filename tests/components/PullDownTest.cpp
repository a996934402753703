// Pulling a presented sheet down: the pull's progress and decision, then synthetic drags
// on a sheet driven by the slide and the interactor.
#include "QuickStage.h"
#include "components/DismissAnimator.h"
#include "components/EaseInOut.h"
#include "components/Interactor.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QQmlProperty>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Orvane_ComponentsPlugin)

using namespace orvane;

namespace {

// A page with a sheet over it; a pull on the sheet drives its closing slide.
const QByteArray sheetPage = R"(
Rectangle {
    id: page
    objectName: "page"
    width: 1920; height: 1080
    color: "#26324a"
    property bool closed: false

    Text { x: 120; y: 80; text: "Library"; color: "white"; font.pixelSize: 48 }

    Rectangle {
        id: sheet
        objectName: "sheet"
        width: page.width; height: page.height
        color: "#1c2333"
        radius: 24

        function dismiss() {
            if (animator.animateTransition(sheet, page) && interactor.hasStarted)
                interactor.startInteractiveTransition(animator)
        }

        Rectangle { anchors.horizontalCenter: parent.horizontalCenter; y: 24; width: 160; height: 10; radius: 5; color: "#8090a8" }
        Text { x: 120; y: 120; text: "Pull down to close"; color: "white"; font.pixelSize: 40 }

        DismissAnimator {
            id: animator
            objectName: "animator"
            onTransitionFinished: completed => page.closed = completed
        }
        Interactor {
            id: interactor
            objectName: "interactor"
        }
        DragHandler {
            objectName: "pull"
            target: null
            onGrabChanged: (transition, point) => {
                if (transition === PointerDevice.GrabExclusive) {
                    interactor.hasStarted = true
                    sheet.dismiss()
                } else if (!interactor.hasStarted) {
                    return
                } else if (transition === PointerDevice.UngrabExclusive) {
                    interactor.hasStarted = false
                    if (interactor.shouldFinish)
                        interactor.finish()
                    else
                        interactor.cancel()
                } else if (transition === PointerDevice.CancelGrabExclusive) {
                    interactor.hasStarted = false
                    interactor.cancel()
                }
            }
            onCentroidChanged: {
                // A lifted finger leaves no centroid: only a live pull moves the sheet.
                if (interactor.hasStarted && active)
                    interactor.followPull(centroid.scenePosition.y - centroid.scenePressPosition.y, sheet.height)
            }
        }
    }
    Item { objectName: "thief" }
}
)";

// Takes the mouse away from the pull at its next move, as another gesture would.
class GrabThief : public QObject
{
    Q_OBJECT
public:
    GrabThief(QObject* pull, QQuickItem* thief)
        : thief_(thief)
    {
        connect(pull, SIGNAL(centroidChanged()), this, SLOT(steal()));
    }
    bool armed = false;

public Q_SLOTS:
    void steal()
    {
        if (!armed)
            return;
        armed = false;
        thief_->grabMouse();
    }

private:
    QQuickItem* thief_;
};

// Presses on the sheet, moves `dy` down in small steps and stays pressed.
void pull(QWindow* window, int dy)
{
    const QPoint start(960, 100);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    const int steps = std::max(1, std::abs(dy) / 20);
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(window, start + QPoint(0, dy * step / steps));
}

void letGo(QWindow* window, int dy)
{
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(960, 100 + dy));
}

} // namespace

TEST(Interactor, ThePullIsTheCoveredPartOfTheHeightAndFinishesPast45Percent)
{
    struct Case
    {
        const char* name;
        double dy;
        double height;
        float progress;
        bool finishes;
    };
    const QList<Case> cases{
        {"upwards", -300, 1080, 0, false},
        {"exactly 45 %", 486, 1080, 0.45f, false},
        {"just past", 497, 1080, float(497.0 / 1080), true},
        {"beyond the height", 1500, 1080, 1, true},
        {"no height", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const Interactor::Pull pull = Interactor::pull(c.dy, c.height);
        EXPECT_EQ(pull.progress, c.progress) << c.name;
        EXPECT_EQ(pull.shouldFinish, c.finishes) << c.name;
    }
}

TEST(PullDown, ReleasingPast45PercentClosesTheSheetAndAnythingElseSpringsBack)
{
    struct Case
    {
        const char* name;
        int dy;
        bool cancelled;
        bool closes;
    };
    const QList<Case> cases{
        {"upwards", -300, false, false},
        {"45 %", 486, false, false},
        {"46 %", 497, false, true},
        {"beyond the height", 1300, false, true},
        {"taken over at 90 %", 972, true, false},
    };
    for (const Case& c : cases) {
        test::QuickStage stage(sheetPage);
        QQuickItem* sheet = stage.child("sheet");
        ASSERT_NE(sheet, nullptr) << c.name;
        auto* animator = stage.child<DismissAnimator>("animator");
        auto* interactor = stage.child<Interactor>("interactor");
        GrabThief thief(stage.child<QObject>("pull"), stage.child("thief"));

        pull(stage.window(), c.dy);
        ASSERT_TRUE(interactor->hasStarted()) << c.name;
        EXPECT_TRUE(animator->running()) << c.name;
        // The sheet follows the pull along the slide's curve.
        const Interactor::Pull now = Interactor::pull(c.dy, sheet->height());
        EXPECT_EQ(interactor->shouldFinish(), now.shouldFinish) << c.name;
        EXPECT_NEAR(sheet->y(), sheet->height() * easeInOut().valueForProgress(now.progress), 2.0) << c.name;
        if (c.dy == 497)
            stage.grab("pull-down-half-pulled");
        if (c.cancelled) {
            thief.armed = true;
            QTest::mouseMove(stage.window(), QPoint(960, 100 + c.dy + 10));
            EXPECT_FALSE(interactor->hasStarted()) << c.name;
        }
        letGo(stage.window(), c.dy);
        EXPECT_FALSE(interactor->hasStarted()) << c.name;

        ASSERT_TRUE(test::waitUntil([&] { return !animator->running(); })) << c.name;
        EXPECT_EQ(QQmlProperty::read(stage.root(), "closed").toBool(), c.closes) << c.name;
        EXPECT_EQ(sheet->y(), c.closes ? 1080.0 : 0.0) << c.name;
    }
}

TEST(PullDown, AClosingWithoutAPullSlidesDownByItself)
{
    test::QuickStage stage(sheetPage);
    QQuickItem* sheet = stage.child("sheet");
    ASSERT_NE(sheet, nullptr);
    auto* animator = stage.child<DismissAnimator>("animator");
    auto* interactor = stage.child<Interactor>("interactor");

    QMetaObject::invokeMethod(sheet, "dismiss");
    ASSERT_TRUE(animator->running());
    EXPECT_EQ(animator->slide().state(), QAbstractAnimation::Running) << "nothing holds it";
    EXPECT_EQ(animator->slide().duration(), 600);
    EXPECT_EQ(animator->slide().easingCurve(), easeInOut());
    EXPECT_FALSE(interactor->hasStarted());
    // A second closing while the first runs starts nothing new.
    EXPECT_FALSE(animator->animateTransition(sheet, stage.root()));

    ASSERT_TRUE(test::waitUntil([&] { return !animator->running(); }));
    EXPECT_TRUE(QQmlProperty::read(stage.root(), "closed").toBool());
    EXPECT_EQ(sheet->y(), 1080.0);
}

#include "PullDownTest.moc"
