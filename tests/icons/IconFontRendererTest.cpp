// The glyph image renderer offscreen, its image provider, and the QML singleton.
#include "icons/IconFontRenderer.h"
#include "icons/Icons.h"
#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <cmath>

using namespace orvane;

namespace {

// The font as FontManager registers it in the app; removed again when the test ends.
class RegisteredIconFont
{
public:
    // addApplicationFont returns -1 when the file cannot be loaded, so a test has to ask ok()
    // before it relies on the glyphs.
    RegisteredIconFont()
        : id_(QFontDatabase::addApplicationFont(
              QStringLiteral(ORVANE_SOURCE_DIR "/resources/fonts/FluentSystemIcons-Filled.ttf")))
    {}
    // The font database is shared by the whole process. A font left behind would break the test
    // that asserts the family is absent before it draws with the fallback.
    ~RegisteredIconFont() { QFontDatabase::removeApplicationFont(id_); }
    // Zero is a valid id; only a negative one means failure.
    bool ok() const { return id_ >= 0; }

private:
    int id_;
};

// Works out the image size from the font's own metrics, so no pixel count is written into the
// tests. The height is capped at the font size and rounding up comes after scaling: a measured
// 23.2 by 30 at size 24 and scale 2 gives 47 by 48.
QSize expectedPixels(qreal fontSize, const QString& text, qreal scale)
{
    QFont font(QStringLiteral("FluentSystemIcons-Filled"));
    font.setPixelSize(qRound(fontSize));
    // The box is a million wide so that the width never limits the line; only the text decides the
    // measured width.
    const QRectF measured = QFontMetricsF(font).boundingRect(
        QRectF(0, 0, 1e6, fontSize), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    return QSize(int(std::ceil(measured.width() * scale)),
                 int(std::ceil(std::min(measured.height(), fontSize) * scale)));
}

// Each case is checked in three steps: the image's size and scale, the colour of every pixel with
// enough ink, then the empty corners.
TEST(IconFontRenderer, DrawsOneGlyphTransparentAround)
{
    RegisteredIconFont font;
    ASSERT_TRUE(font.ok());
    // Read from the running application, since the default text colour depends on the platform's
    // palette.
    const QColor defaultText = QGuiApplication::palette().color(QPalette::Text);
    struct Case
    {
        const char* name;
        QString glyph;
        std::optional<QColor> color;
        qreal scale;
    };
    // The glyphs cover both text lengths: one UTF-16 unit from the first range and a surrogate
    // pair from plane 15.
    const Case cases[] = {
        {"first range, default colour, scale 1",
         QStringView(Icons::ic_fluent_multiplier_1x_24_filled).toString(), std::nullopt, 1},
        {"first range, red, scale 2", QStringView(Icons::ic_fluent_multiplier_1x_24_filled).toString(),
         QColor(220, 30, 40), 2},
        {"plane 15, default colour, scale 2", QStringView(Icons::ic_fluent_clover_20_filled).toString(),
         std::nullopt, 2},
        {"plane 15, half-transparent blue, scale 1",
         QStringView(Icons::ic_fluent_clover_20_filled).toString(), QColor(20, 60, 200, 128), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = IconFontRenderer::iconFont(24, c.glyph, c.color, c.scale);
        ASSERT_FALSE(image.isNull());
        // The case number is the distance between pointers, which works only because the loop
        // variable is a reference into the array; a copy would have an unrelated address.
        test::saveScreen(image, QStringLiteral("icons-renderer-%1").arg(&c - cases));
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        // The scale is stored in the image while its size counts device pixels, so font size 24 at
        // scale 2 may be up to 48 pixels high and is still laid out as 24.
        EXPECT_EQ(image.devicePixelRatio(), c.scale);
        EXPECT_EQ(image.size(), expectedPixels(24, c.glyph, c.scale));
        // The lower bound grows with the scale: at least 20 pixels at scale 1 and 40 at scale 2.
        EXPECT_GE(image.height(), qRound(20 * c.scale)) << "a glyph, not an empty box";

        const QColor ink = c.color.value_or(defaultText);
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // A fully transparent pixel carries no colour to compare.
                if (pixel.alpha() == 0)
                    continue;
                // Full ink is measured against the requested alpha, not 255: for the
                // half-transparent blue of alpha 128, a pixel counts from 126 up.
                if (pixel.alpha() >= ink.alpha() - 2)
                    ++opaque;
                if (pixel.alpha() < 64)
                    continue; // the rounding of un-premultiplying faint edge pixels is too coarse
                // The format stores colour multiplied by alpha, so reading it back divides and
                // rounds; the margin of 6 allows for that. ASSERT ends the test at the first wrong
                // pixel instead of reporting hundreds.
                ASSERT_NEAR(pixel.red(), ink.red(), 6) << x << "," << y;
                ASSERT_NEAR(pixel.green(), ink.green(), 6) << x << "," << y;
                ASSERT_NEAR(pixel.blue(), ink.blue(), 6) << x << "," << y;
                // Ink must not come out denser than asked, as it would if the glyph were painted
                // twice: alpha 128 may reach 129 at most.
                ASSERT_LE(pixel.alpha(), ink.alpha() + 1);
            }
        }
        EXPECT_GT(opaque, 5) << "some pixels fully inked";
        for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                                    QPoint(image.width() - 1, image.height() - 1)})
            EXPECT_EQ(image.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();
    }
}

TEST(IconFontRenderer, WithoutTheFontAndWithoutText)
{
    // Not registered in this test: the default font draws the text and an image still comes.
    ASSERT_FALSE(QFontDatabase::hasFamily(QStringLiteral("FluentSystemIcons-Filled")));
    const QImage fallback = IconFontRenderer::iconFont(
        24, QStringView(Icons::ic_fluent_multiplier_2x_24_filled).toString(), std::nullopt, 1);
    EXPECT_FALSE(fallback.isNull());
    EXPECT_GT(fallback.width(), 0);
    // The cap at the font size holds for the fallback font too.
    EXPECT_LE(fallback.height(), 24);

    // Registered before the empty texts are tried, so a null image can come only from the missing
    // text and not from the missing font.
    RegisteredIconFont font;
    EXPECT_TRUE(IconFontRenderer::iconFont(24, QString(), std::nullopt, 1).isNull()) << "no text, no image";
    EXPECT_TRUE(IconFontRenderer::iconFont(24, QString(), QColor(Qt::red)).isNull());
    // The plain form reads the primary screen's scale.
    const QImage plain =
        IconFontRenderer::iconFont(24, QStringView(Icons::ic_fluent_multiplier_2x_24_filled).toString());
    EXPECT_EQ(plain.devicePixelRatio(), QGuiApplication::primaryScreen()->devicePixelRatio());
}

TEST(IconsQml, GlyphsByNameAndImagesFromTheProvider)
{
    // Has to come before the images are requested: without the font the renderer still returns an
    // image, so they would load but show the wrong shapes.
    RegisteredIconFont font;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // The three properties are evaluated in QML and read back below, which tests the singleton
    // through the binding layer. The row asks for images 48 high and shows them at 24, the case of
    // a screen with scale 2.
    component.setData(R"(
import QtQuick
import Orvane.Icons
Rectangle {
    width: 400; height: 80; color: "#10141c"
    readonly property var known: Icons.glyph("ic_fluent_multiplier_1_5x_24_filled")
    readonly property var plane15: Icons.glyph("ic_fluent_clover_20_filled")
    readonly property bool missingIsUndefined: Icons.glyph("ic_fluent_no_such_24_filled") === undefined
    Row {
        objectName: "glyphs"
        x: 20; y: 20; spacing: 36
        Repeater {
            model: ["ic_fluent_multiplier_5x_24_filled", "ic_fluent_multiplier_1x_24_filled",
                    "ic_fluent_multiplier_1_2x_24_filled", "ic_fluent_multiplier_1_5x_24_filled",
                    "ic_fluent_multiplier_1_8x_24_filled", "ic_fluent_multiplier_2x_24_filled"]
            Image {
                required property string modelData
                source: Icons.imageSource(Icons.glyph(modelData), 24, "white")
                sourceSize.height: 48
                width: 24; height: 24
            }
        }
    }
}
)",
                      QUrl(QStringLiteral("icons.qml")));
    // create() hands ownership to the caller. The cast gives null both when the component fails to
    // build and when its root is no item; the error string tells which.
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    EXPECT_EQ(root->property("known").toString(),
              QStringView(Icons::ic_fluent_multiplier_1_5x_24_filled).toString());
    EXPECT_EQ(root->property("plane15").toString().size(), 2);
    EXPECT_TRUE(root->property("missingIsUndefined").toBool());

    QQuickWindow window;
    window.resize(400, 80);
    // This sets only the visual parent; the unique_ptr stays the owner.
    root->setParentItem(window.contentItem());
    window.show();
    // The row's children include the Repeater itself beside the images it makes.
    const QList<QQuickItem*> images = root->findChild<QQuickItem*>("glyphs")->childItems();
    QList<QQuickItem*> loaded;
    for (QQuickItem* item : images) {
        // The Repeater has no source property, so it reads as an empty string and is left out
        // here.
        if (item->property("source").toString().startsWith(QLatin1String("image://icon/")))
            loaded.append(item);
    }
    // Must hold before the wait below, because all_of is true for an empty list and would let the
    // test pass with nothing loaded.
    ASSERT_EQ(loaded.size(), 6);
    ASSERT_TRUE(test::waitUntil([&] {
        return std::all_of(loaded.begin(), loaded.end(), [](QQuickItem* image) {
            return image->property("status").toInt() == 1; // Image.Ready
        });
    }));
    for (QQuickItem* image : loaded)
        EXPECT_EQ(image->property("sourceSize").toSize().height(), 48) << "drawn at twice the size";
    test::grabScreen(window, QStringLiteral("icons-rate-glyphs"));

    // An id that does not parse gives no image, and the menu shows none.
    QQmlComponent broken(&engine);
    broken.setData("import QtQuick\nImage { source: \"image://icon/x/default/%EE%A1%8B\" }",
                   QUrl("broken.qml"));
    std::unique_ptr<QQuickItem> brokenImage(qobject_cast<QQuickItem*>(broken.create()));
    ASSERT_TRUE(brokenImage);
    // Any status but Ready passes, so the check does not depend on how the failure is reported.
    EXPECT_NE(brokenImage->property("status").toInt(), 1);
}

} // namespace
