// The focusable slider driven by keys, and the wrapping flex layout.
#include "QuickStage.h"
#include "components/ORVXFlexView.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QQmlProperty>
#include <QTest>

using namespace orvane;

namespace {

// A seekable delegate that writes down what it is asked.
class SeekRecorder : public QObject
{
    Q_OBJECT
public:
    // Calls in the order they arrive, cleared before each case so that one entry means exactly one
    // call for that key.
    QStringList asked;
    // Q_INVOKABLE lets QML call the method by name. arg() prints a whole double without decimals,
    // so 10.0 is written down as "forward 10".
    Q_INVOKABLE void forward(double seconds) { asked.append(QStringLiteral("forward %1").arg(seconds)); }
    Q_INVOKABLE void backward(double seconds) { asked.append(QStringLiteral("backward %1").arg(seconds)); }
    Q_INVOKABLE void resumeOrPause() { asked.append(QStringLiteral("resumeOrPause")); }
};

// A key the slider does not accept travels up to its parent, so the root's handler collects what
// was passed on. The array is replaced through concat because changing it in place would not
// notify the property. The fractional value and maximum are there for the whole-number counts
// tested below.
const QByteArray sliderPage = R"(
Item {
    id: page
    width: 1920; height: 1080
    property var passed: []
    Keys.onPressed: event => { page.passed = page.passed.concat([event.key]); event.accepted = true }
    Text { x: 160; y: 820; text: "12:40 / 42:10"; color: "white"; font.pixelSize: 28 }
    ORVXSlider {
        objectName: "slider"
        x: 160; y: 900; width: 1600
        maximumValue: 99.9
        value: 30.7
        focus: true
    }
}
)";

// The two scales are packed into a QSizeF, whose comparison is fuzzy, so 1.05 and 1.3 need not
// match to the last bit.
QSizeF look(QQuickItem* slider)
{
    return {QQmlProperty::read(slider, "barXScale").toReal(),
            QQmlProperty::read(slider, "barYScale").toReal()};
}

} // namespace

TEST(ORVXSlider, KeysReachTheDelegateAndTheRestPassOn)
{
    test::QuickStage stage(sliderPage);
    QQuickItem* slider = stage.child("slider");
    ASSERT_NE(slider, nullptr);
    // Both counts are cut, not rounded: 99.9 gives 99 and 30.7 gives 30. The fraction is taken
    // from the cut numbers, 30 / 99 or about 0.303, where the raw values would give about 0.307.
    EXPECT_EQ(QQmlProperty::read(slider, "totalUnitCount").toInt(), 99);
    EXPECT_EQ(QQmlProperty::read(slider, "completedUnitCount").toInt(), 30);
    EXPECT_DOUBLE_EQ(QQmlProperty::read(slider, "fraction").toReal(), 30.0 / 99.0);
    ASSERT_TRUE(stage.focused("slider"));
    ASSERT_TRUE(test::waitUntil([&] { return look(slider) == QSizeF(1.05, 1.3); })) << "the focused look";
    stage.grab("slider-focused");

    SeekRecorder recorder;
    struct Case
    {
        const char* name;
        SeekRecorder* delegate;
        Qt::Key key;
        const char* asked; // empty: nothing
        bool passes;
    };
    QObject plain;
    // Left, Right and Enter belong to the slider and are swallowed even with no delegate to ask.
    // Escape, Space and Up are passed on whether or not there is one.
    const QList<Case> cases{
        {"left", &recorder, Qt::Key_Left, "backward 10", false},
        {"right", &recorder, Qt::Key_Right, "forward 10", false},
        {"enter", &recorder, Qt::Key_Return, "resumeOrPause", false},
        {"menu", &recorder, Qt::Key_Escape, "", true},
        {"play/pause", &recorder, Qt::Key_Space, "", true},
        {"up", &recorder, Qt::Key_Up, "", true},
        {"left without a delegate", nullptr, Qt::Key_Left, "", false},
        {"enter without a delegate", nullptr, Qt::Key_Enter, "", false},
        {"menu without a delegate", nullptr, Qt::Key_Escape, "", true},
    };
    for (const Case& c : cases) {
        // The recorder is handed over as a plain QObject pointer, so a null one clears the
        // delegate left by the case before.
        QQmlProperty::write(slider, "delegate", QVariant::fromValue<QObject*>(c.delegate));
        recorder.asked.clear();
        QQmlProperty::write(stage.root(), "passed", QVariantList());
        // Press and release are sent separately so that the pressed look can be read while the key
        // is still down.
        QTest::keyPress(stage.window(), c.key);
        EXPECT_EQ(recorder.asked, *c.asked ? QStringList{c.asked} : QStringList()) << c.name;
        EXPECT_EQ(QQmlProperty::read(stage.root(), "passed").toList().size(), c.passes ? 1 : 0) << c.name;
        if (c.key == Qt::Key_Return || c.key == Qt::Key_Enter) {
            EXPECT_EQ(look(slider), QSizeF(1, 1)) << c.name << ": pressed in";
        }
        QTest::keyRelease(stage.window(), c.key);
        // After the release the slider is back in its focused look, which is also the state the
        // next case starts from.
        EXPECT_EQ(look(slider), QSizeF(1.05, 1.3)) << c.name;
    }

    // A delegate that offers none of the three is asked nothing.
    QQmlProperty::write(slider, "delegate", QVariant::fromValue<QObject*>(&plain));
    QQmlProperty::write(stage.root(), "passed", QVariantList());
    QTest::keyClick(stage.window(), Qt::Key_Right);
    QTest::keyClick(stage.window(), Qt::Key_Return);
    // The slider still swallows both keys when its delegate has no matching method, just as it
    // does with no delegate.
    EXPECT_TRUE(QQmlProperty::read(stage.root(), "passed").toList().isEmpty());

    // Moving the focus to the page is what takes the slider out of its enlarged look.
    stage.root()->forceActiveFocus();
    EXPECT_TRUE(test::waitUntil([&] { return look(slider) == QSizeF(1, 1); })) << "unfocused again";
}

TEST(ORVXFlexView, RowsWrapAndShiftByAlignment)
{
    const QList<QSizeF> three(3, QSizeF(40, 30));
    struct Case
    {
        const char* name;
        QList<QSizeF> sizes;
        int alignment;
        QList<QPointF> origins;
        QSizeF content;
    };
    // With a row width of 100 and gaps of 20, two views of 40 fill a row (40 + 20 + 40) and the
    // third wraps to y = 30 + 20 = 50. The shifted origins work out with a gap counted after every
    // view: the first row measures 120, so centring moves it by (100 - 120) / 2 = -10 and flush
    // right by -20; the second measures 60 and moves by 20 or 40. A too wide first view leaves an
    // empty row of height 0 above it, so it starts at y = 20.
    const QList<Case> cases{
        {"flush left", three, 1, {{0, 0}, {60, 0}, {0, 50}}, {100, 80}},
        {"centred", three, 0, {{-10, 0}, {50, 0}, {20, 50}}, {100, 80}},
        {"flush right", three, 4, {{-20, 0}, {40, 0}, {40, 50}}, {100, 80}},
        {"nothing", {}, 0, {}, {100, 0}},
        {"a first view wider than the row", {{150, 30}, {40, 30}}, 1, {{0, 20}, {0, 70}}, {100, 100}},
    };
    // layout is static and works on sizes alone, so this test needs no window or items.
    for (const Case& c : cases) {
        const ORVXFlexView::Layout layout = ORVXFlexView::layout(c.sizes, 100, c.alignment);
        EXPECT_EQ(layout.origins, c.origins) << c.name;
        EXPECT_EQ(layout.contentSize, c.content) << c.name;
    }
}

TEST(ORVXFlexView, PlacesItsChildrenAndTakesTheirHeight)
{
    test::QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    component Chip: Rectangle {
        property alias text: label.text
        width: label.implicitWidth + 48; height: 64; radius: 32
        color: "#26324a"
        Text { id: label; anchors.centerIn: parent; color: "white"; font.pixelSize: 28 }
    }
    ORVXFlexView {
        objectName: "flex"
        x: 160; y: 200; width: 900
        alignment: 1
        Chip { text: "Action" }
        Chip { text: "Adventure" }
        Chip { text: "Animation" }
        Chip { text: "Comedy" }
        Chip { text: "Crime" }
        Chip { text: "Documentary" }
        Chip { text: "Drama" }
        Chip { text: "Family" }
    }
})");
    auto* flex = stage.child<ORVXFlexView>("flex");
    ASSERT_NE(flex, nullptr);
    // A chip is 64 high, so content taller than that means the chips have been placed and at least
    // one has wrapped.
    ASSERT_TRUE(test::waitUntil([&] { return flex->contentSize().height() > 64; }));
    EXPECT_EQ(flex->contentSize().width(), 900);
    // The height the view asks for follows its content, so a parent can size it without knowing
    // the number of rows.
    EXPECT_EQ(flex->implicitHeight(), flex->contentSize().height());
    for (const QQuickItem* chip : flex->childItems())
        EXPECT_LE(chip->x() + chip->width(), 900) << "every chip inside the row";
    stage.grab("flex-view");
}

#include "SliderAndFlexTest.moc"
