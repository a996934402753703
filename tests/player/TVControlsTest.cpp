// The television transport panel and track picker offscreen, their hide timer on a
// hand-moved clock; their time text, and the cached-range geometry.
#include "PlayerStage.h"

#include "player/CachedRanges.h"
#include "player/FormatDuration.h"
#include "player/ORVXCachedRangesView.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

using namespace orvane;
using test::ManualClock;
using test::PlayerStage;
using test::waitUntil;

namespace {

// Fractions are cut off, not rounded: 59.9 gives "0:59". Hours appear from 3600 on, and the
// minutes then take two digits. NaN, minus infinity and 1e19 give dashes; the last is finite but
// beyond a signed 64-bit integer, which ends near 9.2e18, so it could not be converted to whole
// seconds.
TEST(TVTime, TextBelowAndFromAnHour)
{
    const struct
    {
        double seconds;
        const char* text;
    } cases[] = {{0, "0:00"},
                 {59.9, "0:59"},
                 {3599, "59:59"},
                 {3600, "1:00:00"},
                 {36000.5, "10:00:00"},
                 {std::nan(""), "--:--:--"},
                 {-INFINITY, "--:--:--"},
                 {1e19, "--:--:--"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatTVTime(c.seconds), QString::fromLatin1(c.text));
    }
}

// Covers the pure geometry first, then the small picture made from the same kind of ranges.
TEST(CachedRanges, BarsAcrossTheLine)
{
    using Ranges = QList<ORVXSeekableRangeModel>;
    const struct
    {
        const char* name;
        Ranges ranges;
        double maxValue;
        QList<QRectF> bars;
    } cases[] = {
        {"no length", {{0, 5}}, 0, {}},
        {"no ranges", {}, 10, {}},
        {"beyond both ends", {{-5, 20}}, 10, {QRectF(0, 2, 200, 6)}},
        {"starting at the end", {{10, 12}}, 10, {}},
        {"end not after start", {{5, 5}, {6, 4}}, 10, {}},
        {"ending before 0", {{-3, -1}}, 10, {}},
        {"two in order", {{1, 2}, {5, 10}}, 10, {QRectF(20, 2, 20, 6), QRectF(100, 2, 100, 6)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cachedRangeBars(c.ranges, c.maxValue, 200, 10), c.bars);
    }
    // The picture is 100 by 1 whatever the line's size, so the range 0 to 5 of 10 colours its left
    // half: x 10 is green and x 90 stays transparent.
    const QImage image = seekableImage({{0, 5}}, 10);
    EXPECT_EQ(image.size(), QSize(100, 1));
    EXPECT_EQ(QColor(image.pixel(10, 0)), QColor(Qt::green));
    EXPECT_EQ(qAlpha(image.pixel(90, 0)), 0);
}

// Calls paint directly on a picture, so neither a window nor a scene is needed.
TEST(CachedRanges, StrokesAlongTheTopEdge)
{
    ORVXCachedRangesView view;
    view.setSize(QSizeF(100, 10));
    // Paints on a new picture each time, so the first, empty drawing cannot leave anything behind
    // in the second.
    const auto draw = [&] {
        QImage image(100, 10, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and the alpha checks need a known transparent
        // start.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view.paint(&painter);
        return image;
    };
    EXPECT_EQ(qAlpha(draw().pixel(50, 0)), 0) << "nothing without ranges";
    view.setSeekableRanges({{0, 5}}, 10);
    const QImage drawn = draw();
    // The stroke is 14 wide about the top edge: 7 rows fall inside, from x 0 to 50.
    EXPECT_GT(qAlpha(drawn.pixel(10, 0)), 0);
    // Row 6 is the last of the seven inside rows; row 8 lies clear of the stroke, and x 60 lies
    // past its end at 50.
    EXPECT_GT(qAlpha(drawn.pixel(10, 6)), 0);
    EXPECT_EQ(qAlpha(drawn.pixel(10, 8)), 0);
    EXPECT_EQ(qAlpha(drawn.pixel(60, 0)), 0);
    EXPECT_EQ(view.tintColor(), QColor::fromRgbF(0, 1, 0, 0.25));
}

// A transport panel in a full-size scene with a clock moved by hand. The clock is declared before
// the stage, so it is destroyed after it and the scene never holds a clock that has gone.
struct Transport
{
    ManualClock clock;
    std::unique_ptr<PlayerStage> stage;

    // With withActions false the three actions are null, which tests buttons that have nothing to
    // call. Otherwise each action adds a line to the scene's received text, which is how presses
    // get back to C++.
    explicit Transport(bool withActions = true)
    {
        stage = std::make_unique<PlayerStage>(
            "Item {\n"
            "  id: root\n"
            "  width: 1920; height: 1080\n"
            "  required property var clock\n"
            "  required property bool withActions\n"
            "  property string received: ''\n"
            "  function note(text) { received += (received === '' ? '' : '\\n') + text }\n"
            "  Rectangle { anchors.fill: parent; color: '#203040' }\n"
            "  TVPlaybackControlsView {\n"
            "    objectName: 'transport'\n"
            "    focus: true; clock: root.clock\n"
            "    isPlaying: true; currentTime: 3725; duration: 7200\n"
            "    seekAction: root.withActions ? (s => root.note('seek ' + s)) : null\n"
            "    playPauseAction: root.withActions ? (() => root.note('playPause')) : null\n"
            "    showTrackSelectionAction: root.withActions ? (() => root.note('tracks')) : null\n"
            "  }\n"
            "}\n",
            QVariantMap{{"clock", QVariant::fromValue<QObject*>(&clock)}, {"withActions", withActions}});
    }

    QQuickItem* view() const { return stage->item("transport"); }
    bool visible() const { return view()->property("isVisible").toBool(); }
    // Skipping empty parts makes an untouched text an empty list, where a plain split would give
    // one empty entry.
    QStringList notes() const
    {
        return stage->root()->property("received").toString().split('\n', Qt::SkipEmptyParts);
    }
};

// The panel starts with its focus on play/pause, and the clock stands still unless moved, so the
// times below are exact.
TEST(TVPlaybackControls, HidesFiveSecondsAfterTheLastPress)
{
    Transport transport;
    ASSERT_TRUE(transport.view());
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds.
    EXPECT_EQ(transport.stage->item("elapsedText")->property("text").toString(), QStringLiteral("1:02:05"));
    EXPECT_EQ(transport.stage->item("totalText")->property("text").toString(), QStringLiteral("2:00:00"));
    ASSERT_TRUE(transport.stage->focused(QStringLiteral("playPauseButton")));
    EXPECT_EQ(transport.view()->property("focusedControl").toString(), QStringLiteral("playPause"));
    transport.stage->grab(QStringLiteral("tv-transport"));

    // All eight presses fall at second 3. Left from play/pause reaches the step back, and three
    // moves to the right then pass play/pause, the step forward and the track button, with Return
    // after each move. The timer counts from the last press, so hiding is due at 3 + 5 = 8.
    transport.clock.advanceTo(3);
    transport.stage->press(Qt::Key_Left);
    transport.stage->press(Qt::Key_Return);
    transport.stage->press(Qt::Key_Right);
    transport.stage->press(Qt::Key_Return);
    transport.stage->press(Qt::Key_Right);
    transport.stage->press(Qt::Key_Return);
    transport.stage->press(Qt::Key_Right);
    transport.stage->press(Qt::Key_Return);
    EXPECT_EQ(transport.notes(), (QStringList{"seek -10", "playPause", "seek 10", "tracks"}));
    // Past second 5, when the panel would have hidden without a press, and just short of 8.
    transport.clock.advanceTo(7.9);
    EXPECT_TRUE(transport.visible());
    transport.clock.advanceTo(8);
    EXPECT_FALSE(transport.visible());
}

// Return at second 4 has no action to run but still counts as a press, so the panel is there at 8
// and hides at 4 + 5 = 9.
TEST(TVPlaybackControls, WithoutActionsAButtonOnlyRestartsTheTimer)
{
    Transport transport(false);
    transport.clock.advanceTo(4);
    transport.stage->press(Qt::Key_Return);
    EXPECT_TRUE(transport.notes().isEmpty());
    transport.clock.advanceTo(8);
    EXPECT_TRUE(transport.visible());
    transport.clock.advanceTo(9);
    EXPECT_FALSE(transport.visible());
}

TEST(TVPlaybackControls, ProgressFill)
{
    Transport transport;
    QQuickItem* fill = transport.stage->item("progressFill");
    // The fill's parent is the whole track, so the expected width is taken from it and not from a
    // fixed number. 3725 of 7200 is a little over half.
    const double track = fill->parentItem()->width();
    EXPECT_DOUBLE_EQ(fill->width(), track * 3725 / 7200);
    // A duration of zero must give an empty bar, not the result of a division by zero.
    transport.view()->setProperty("duration", 0.0);
    EXPECT_EQ(fill->width(), 0.0);
}

// A track picker with two audio tracks and one subtitle track, whose choices are noted in the
// scene as text.
struct Picker
{
    std::unique_ptr<PlayerStage> stage;

    // selectedAudio is a position in the list and not a track's id: 1 means the second track,
    // whose id is 2. The second audio track has no language, so a row without one is covered too.
    explicit Picker(int selectedAudio)
    {
        stage = std::make_unique<PlayerStage>(
            "Item {\n"
            "  id: root\n"
            "  width: 1920; height: 1080\n"
            "  required property int selectedAudio\n"
            "  property string received: ''\n"
            "  function note(text) { received += (received === '' ? '' : '\\n') + text }\n"
            "  TVTrackSelectionView {\n"
            "    objectName: 'picker'\n"
            "    focus: true\n"
            "    audioTracks: [{id: 1, title: 'English', language: 'eng'}, {id: 2, title: 'Japanese'}]\n"
            "    subtitleTracks: [{id: 3, title: 'Chinese', language: 'chi'}]\n"
            "    selectedAudioTrack: root.selectedAudio; selectedSubtitleTrack: 0\n"
            "    audioTrackAction: i => root.note('audio ' + i)\n"
            "    subtitleTrackAction: i => root.note('subtitle ' + i)\n"
            "  }\n"
            "}\n",
            QVariantMap{{"selectedAudio", selectedAudio}});
    }

    QQuickItem* picker() const { return stage->item("picker"); }
    // The row must already exist, as its item is looked up and used directly; tests wait for the
    // last row they ask about before calling this.
    bool checked(int row) const
    {
        return test::itemNamed(stage->item(QStringLiteral("trackRow%1").arg(row)), "checkmark")->isVisible();
    }
    QStringList notes() const
    {
        return stage->root()->property("received").toString().split('\n', Qt::SkipEmptyParts);
    }
};

// Goes through the audio list by keys, switches to the subtitles, then closes the picker in two
// ways.
TEST(TVTrackSelection, MarksReportsAndCloses)
{
    Picker picker(1);
    ASSERT_TRUE(picker.stage->focused(QStringLiteral("tabAudio")));
    ASSERT_TRUE(waitUntil([&] { return picker.stage->item("trackRow1") != nullptr; }));
    EXPECT_FALSE(picker.checked(0));
    EXPECT_TRUE(picker.checked(1));
    picker.stage->grab(QStringLiteral("tv-track-picker"));

    // The first Down goes from the audio tab to row 0 and the second to row 1. The action gets the
    // position, so the note is "audio 1" and not the id 2.
    picker.stage->press(Qt::Key_Down);
    picker.stage->press(Qt::Key_Down);
    picker.stage->press(Qt::Key_Return);
    EXPECT_EQ(picker.notes(), QStringList{"audio 1"});
    EXPECT_TRUE(picker.picker()->property("isPresented").toBool()) << "the picker stays open";

    QMetaObject::invokeMethod(picker.stage->item("tabSubtitles"), "clicked");
    EXPECT_EQ(picker.picker()->property("selectedSection").toString(), QStringLiteral("Subtitles"));
    // The subtitle list has a single row, so the second row's disappearance shows that the lists
    // have been exchanged. Checking row 0 earlier could still meet the audio row.
    ASSERT_TRUE(waitUntil([&] { return picker.stage->item("trackRow1") == nullptr; }));
    EXPECT_TRUE(picker.checked(0));

    // Escape and the remote's Back each close it.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
        SCOPED_TRACE(key);
        // Opens the picker again for the second key, since the first has closed it; in the first
        // round it is open already.
        picker.picker()->setProperty("isPresented", true);
        // Keys go to whatever has the focus, so a picker without it would not get the key, and the
        // check after it would mislead.
        ASSERT_TRUE(picker.picker()->hasActiveFocus());
        picker.stage->press(key);
        EXPECT_FALSE(picker.picker()->property("isPresented").toBool());
    }
}

// Position 5 in a list of two is neither an error nor moved to the nearest row. Waiting for the
// second row ensures that both exist before their marks are read.
TEST(TVTrackSelection, APositionBeyondTheListMarksNoRow)
{
    Picker picker(5);
    ASSERT_TRUE(waitUntil([&] { return picker.stage->item("trackRow1") != nullptr; }));
    EXPECT_FALSE(picker.checked(0));
    EXPECT_FALSE(picker.checked(1));
}

} // namespace
