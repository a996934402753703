// Pulling a presented page down: the pull's progress and decision, then synthetic drags
// and Back on a pull-down page.
#include "QuickStage.h"
#include "components/DismissAnimator.h"
#include "components/EaseInOut.h"
#include "components/Interactor.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QQmlProperty>
#include <QTest>

using namespace orvane;

namespace {

// A page with a pull-down page presented over it.
const QByteArray sheetPage = R"(
Rectangle {
    id: page
    objectName: "page"
    width: 1920; height: 1080
    color: "#26324a"
    property bool closed: false

    Text { x: 120; y: 80; text: "Library"; color: "white"; font.pixelSize: 48 }

    PullDownViewController {
        id: sheet
        objectName: "sheet"
        focus: true
        onDismissed: page.closed = true

        Rectangle {
            anchors.fill: parent
            color: "#1c2333"
            radius: 24
            Rectangle { anchors.horizontalCenter: parent.horizontalCenter; y: 24; width: 160; height: 10; radius: 5; color: "#8090a8" }
            Text { x: 120; y: 120; text: "Pull down to close"; color: "white"; font.pixelSize: 40 }
        }
    }
    Item { objectName: "thief" }
}
)";

// The animator and the interactor are reached through the sheet's QML properties; a property of
// another type reads as null, which the drag test checks before using them.
DismissAnimator* animatorOf(QQuickItem* sheet)
{
    return QQmlProperty::read(sheet, "dismissAnimator").value<DismissAnimator*>();
}

Interactor* interactorOf(QQuickItem* sheet)
{
    return QQmlProperty::read(sheet, "pullDownInteractor").value<Interactor*>();
}

// Takes the mouse away from the pull at its next move, as another gesture would.
class GrabThief : public QObject
{
    Q_OBJECT
public:
    // The signal is connected by name because the pull is known here only as a QObject. `thief` is
    // not owned and must outlive this object.
    GrabThief(QObject* pull, QQuickItem* thief)
        : thief_(thief)
    {
        connect(pull, SIGNAL(centroidChanged()), this, SLOT(steal()));
    }
    // Set just before the move that should lose the pull; until then centroid changes are ignored.
    bool armed = false;

public Q_SLOTS:
    void steal()
    {
        if (!armed)
            return;
        // Disarmed before the grab, so that a centroid change caused by the grab itself cannot
        // steal a second time.
        armed = false;
        thief_->grabMouse();
    }

private:
    QQuickItem* thief_;
};

// Presses on the sheet, moves `dy` down in small steps and stays pressed.
void pull(QWindow* window, int dy)
{
    // Steps are about 20 pixels, and the last one lands exactly on `dy`: 497 takes 24 steps and
    // ends at 497 × 24 / 24. The exact end matters because the cases lie only 11 pixels apart
    // around the limit. At least one move is sent even for a tiny `dy`.
    const QPoint start(960, 100);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    const int steps = std::max(1, std::abs(dy) / 20);
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(window, start + QPoint(0, dy * step / steps));
}

// `dy` must be the distance given to pull(), so that an ordinary release happens where the drag
// ended and does not alter the pull.
void letGo(QWindow* window, int dy)
{
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(960, 100 + dy));
}

} // namespace

// Progress is the distance over the height, held within 0 and 1. The limit itself does not count:
// 486 / 1080 is exactly 0.45 and springs back, while 497 / 1080, about 0.46, finishes. A height of
// zero gives no progress instead of a division by zero.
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

// Each case drags, checks the sheet while the button is still down, then releases and waits for
// the slide to end. Pulling upwards also starts the interaction, but with progress 0.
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
        // A fresh stage for each case, since a closed sheet stays hidden and could not be pulled
        // again.
        test::QuickStage stage(sheetPage);
        QQuickItem* sheet = stage.child("sheet");
        ASSERT_NE(sheet, nullptr) << c.name;
        DismissAnimator* animator = animatorOf(sheet);
        Interactor* interactor = interactorOf(sheet);
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(interactor, nullptr);
        // Declared after the stage, so it is destroyed first and the items it points to are still
        // there.
        GrabThief thief(QQmlProperty::read(sheet, "pullDownRecongnizer").value<QObject*>(),
                        stage.child("thief"));

        pull(stage.window(), c.dy);
        ASSERT_TRUE(interactor->hasStarted()) << c.name;
        EXPECT_TRUE(animator->running()) << c.name;
        // The sheet follows the pull along the slide's curve.
        const Interactor::Pull now = Interactor::pull(c.dy, sheet->height());
        EXPECT_EQ(interactor->shouldFinish(), now.shouldFinish) << c.name;
        // The sheet's place is the eased progress times its height, not the raw distance; two
        // pixels are allowed for rounding along the drag.
        EXPECT_NEAR(sheet->y(), sheet->height() * easeInOut().valueForProgress(now.progress), 2.0) << c.name;
        if (c.dy == 497)
            stage.grab("pull-down-half-pulled");
        // 972 of 1080 is 90 %, far enough to close, so only the loss of the grab can explain the
        // sheet springing back. The extra ten pixels produce the centroid change that sets off the
        // thief, and the pull must end while the button is still down.
        if (c.cancelled) {
            thief.armed = true;
            QTest::mouseMove(stage.window(), QPoint(960, 100 + c.dy + 10));
            EXPECT_FALSE(interactor->hasStarted()) << c.name;
        }
        letGo(stage.window(), c.dy);
        EXPECT_FALSE(interactor->hasStarted()) << c.name;

        // The animator runs on after the release in both directions, so the final place and
        // visibility are read only once it has stopped.
        ASSERT_TRUE(test::waitUntil([&] { return !animator->running(); })) << c.name;
        EXPECT_EQ(QQmlProperty::read(stage.root(), "closed").toBool(), c.closes) << c.name;
        EXPECT_EQ(sheet->isVisible(), !c.closes) << c.name;
        EXPECT_EQ(sheet->y(), c.closes ? 1080.0 : 0.0) << c.name;
    }
}

TEST(PullDown, BackClosesWithTheSameSlideWithoutAPull)
{
    test::QuickStage stage(sheetPage);
    QQuickItem* sheet = stage.child("sheet");
    ASSERT_NE(sheet, nullptr);
    DismissAnimator* animator = animatorOf(sheet);
    Interactor* interactor = interactorOf(sheet);
    // Key events go to the item with active focus, so Escape sent any earlier could miss the
    // sheet.
    ASSERT_TRUE(stage.focused("sheet"));

    QTest::keyClick(stage.window(), Qt::Key_Escape);
    ASSERT_TRUE(animator->running());
    EXPECT_EQ(animator->slide().state(), QAbstractAnimation::Running) << "nothing holds it";
    EXPECT_EQ(animator->slide().duration(), 600);
    EXPECT_EQ(animator->slide().easingCurve(), easeInOut());
    EXPECT_FALSE(interactor->hasStarted());
    // A second closing while the first runs starts nothing new.
    EXPECT_FALSE(animator->animateTransition(sheet, stage.root()));

    // The refused second call must not have disturbed the first slide, which still has to close
    // the sheet fully.
    ASSERT_TRUE(test::waitUntil([&] { return !animator->running(); }));
    EXPECT_TRUE(QQmlProperty::read(stage.root(), "closed").toBool());
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->y(), 1080.0);
}

#include "PullDownTest.moc"
