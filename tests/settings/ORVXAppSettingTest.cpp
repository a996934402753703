/*
 * Checks a settings object that is stored as one JSON document under a single key. Loading takes
 * the whole document or none of it, then fills in two fixed defaults, while saving writes the
 * document from a pool thread. Further tests cover the lookups from animation type to name and
 * from name to path, the option map built for the player, and the shared object, which keeps
 * changes in memory until they are saved.
 */
#include "StoreCases.h"

#include "core/platform/Log.h"
#include "core/registry/JsonText.h"
#include "core/storage/AppPaths.h"
#include "settings/ORVXAppSetting.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <nlohmann/json.hpp>

using namespace orvane;

namespace {

const QString kKey = "ORVXAppSetting";

// A document with every member an earlier version wrote.
nlohmann::json fullDocument()
{
    // The optional texts are left out on purpose, since a document without them still decodes. The
    // bitrate and the animation size are 0, which loading with defaults replaces by 1,400,000,000
    // and 200.
    return {
        {"appearance", 2},       {"pictureQuality", 0},     {"videoScaleQuality", 0},
        {"videoDecodeMode", 0},  {"videoRenderMode", 0},    {"videoPlayerKernel", 0},
        {"themeColor", 0},       {"showMenuTitle", true},   {"showMetalHUD", false},
        {"disableAudio", false}, {"useStrmFirst", false},   {"fullscreenVideoPlayer", false},
        {"videoBitrate", 0},     {"playerAnimtionSize", 0}, {"playerAnimtionType", 0},
    };
}

// The type matters as much as the content: the same JSON stored as a QString is not accepted as a
// document.
QByteArray bytes(const nlohmann::json& json)
{
    return QByteArray::fromStdString(json.dump());
}

} // namespace

TEST(ORVXAppSetting, NoDocumentGivesTheNewObjectWithTheTwoFixedDefaults)
{
    UserDefaults prefs(paths::configDir() + "/prefs.json");
    const ORVXAppSetting s = ORVXAppSetting::loadWithDefaults(prefs);
    EXPECT_EQ(s.appearance(), 2);
    EXPECT_EQ(s.pictureQuality(), 0);
    EXPECT_TRUE(s.showMenuTitle());
    EXPECT_FALSE(s.disableAudio());
    // This and the animation size are the two defaults that loading adds; an object that is just
    // constructed and saved keeps 0 for the size.
    EXPECT_EQ(s.videoBitrate(), 1'400'000'000);
    EXPECT_EQ(s.playerAnimtionSize(), 200);
    EXPECT_EQ(s.themeFontName(), std::nullopt);
    EXPECT_EQ(s.videoScaleMode(), "resizeAspect");
    EXPECT_FALSE(prefs.contains(kKey)); // never written back
}

TEST(ORVXAppSetting, StoredDocumentIsReadWholeOrNotAtAll)
{
    // Starts from a document that decodes and changes the given members, so a row that fails does
    // so because of those changes.
    const auto with = [](std::initializer_list<std::pair<const char*, nlohmann::json>> changes) {
        nlohmann::json json = fullDocument();
        for (const auto& [name, value] : changes)
            json[name] = value;
        return json;
    };
    const auto without = [](const char* name) {
        nlohmann::json json = fullDocument();
        json.erase(name);
        return json;
    };
    // Several failing rows pair the bad member with a good one that differs from the default. With
    // showMenuTitle stored as 1 and pictureQuality as 1, the expected quality is 0, which proves
    // that nothing is kept from a rejected document. A null for an optional text counts as absent,
    // and a stored bitrate of 5000 is not replaced.
    const struct
    {
        const char* name;
        QVariant stored;
        bool decodes;
        ORVXPictureQuality quality;
        qint64 bitrate;
        qint64 animationSize;
        std::optional<QString> font;
    } cases[] = {
        {"picture quality 1", bytes(with({{"pictureQuality", 1}})), true, 1, 1'400'000'000, 200,
         std::nullopt},
        {"bitrate kept", bytes(with({{"videoBitrate", 5000}, {"playerAnimtionSize", 64}})), true, 0, 5000, 64,
         std::nullopt},
        {"optional texts", bytes(with({{"themeFontName", "Noto Sans"}, {"mpvAdvance", nullptr}})), true, 0,
         1'400'000'000, 200, "Noto Sans"},
        {"missing useStrmFirst", bytes(without("useStrmFirst")), false, 0, 1'400'000'000, 200, std::nullopt},
        {"quality out of range", bytes(with({{"pictureQuality", 3}, {"themeFontName", "X"}})), false, 0,
         1'400'000'000, 200, std::nullopt},
        {"animation type 7 is allowed", bytes(with({{"playerAnimtionType", 7}, {"pictureQuality", 2}})), true,
         2, 1'400'000'000, 200, std::nullopt},
        {"number as flag", bytes(with({{"showMenuTitle", 1}, {"pictureQuality", 1}})), false, 0,
         1'400'000'000, 200, std::nullopt},
        {"fraction as bitrate", bytes(with({{"videoBitrate", 1.5}})), false, 0, 1'400'000'000, 200,
         std::nullopt},
        {"text of wrong type", bytes(with({{"allowTabs", 3}, {"pictureQuality", 1}})), false, 0,
         1'400'000'000, 200, std::nullopt},
        {"not json", QByteArray("{\"appearance\":"), false, 0, 1'400'000'000, 200, std::nullopt},
        {"stored as text, not data", QString::fromUtf8(bytes(with({{"pictureQuality", 1}}))), false, 0,
         1'400'000'000, 200, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults prefs(paths::configDir() + "/prefs.json");
        prefs.setValue(kKey, c.stored);
        // This loader reports a bad document as an empty optional, while the one below falls back
        // to a new object.
        EXPECT_EQ(ORVXAppSetting::loadFromUserDefaults(prefs).has_value(), c.decodes);
        const ORVXAppSetting s = ORVXAppSetting::loadWithDefaults(prefs);
        EXPECT_EQ(s.pictureQuality(), c.quality);
        EXPECT_EQ(s.videoBitrate(), c.bitrate);
        EXPECT_EQ(s.playerAnimtionSize(), c.animationSize);
        EXPECT_EQ(s.themeFontName(), c.font);
        // Neither loader may repair or rewrite what is stored, even when it does not decode.
        EXPECT_EQ(prefs.object(kKey), c.stored);
    }
}

TEST(ORVXAppSetting, SaveStoresADocumentThatReadsBack)
{
    UserDefaults prefs(paths::configDir() + "/prefs.json");
    ORVXAppSetting s;
    s.setPictureQuality(2);
    // Nine billion does not fit in 32 bits, so this also shows that the bitrate survives the trip
    // through JSON at full width.
    s.setVideoBitrate(9'000'000'000);
    s.setSubtitleFontName(QString("Noto Sans CJK"));
    s.save(prefs);
    // The document is written from a pool thread; wait for that work to finish.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));

    const auto document = prefs.data(kKey);
    ASSERT_TRUE(document);
    const auto json = orvane::parseJson<nlohmann::json>(document->toStdString());
    EXPECT_EQ(json.size(), 16u); // twenty members less the four absent texts
    EXPECT_FALSE(json.contains("themeFontName"));
    // Loaded without the fixed defaults, so the values seen below are the ones that were saved.
    const auto loaded = ORVXAppSetting::loadFromUserDefaults(prefs);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pictureQuality(), 2);
    EXPECT_EQ(loaded->videoBitrate(), 9'000'000'000);
    EXPECT_EQ(loaded->subtitleFontName(), "Noto Sans CJK");
    EXPECT_EQ(loaded->playerAnimtionSize(), 0); // the fixed defaults are applied only on loading
}

TEST(ORVXAppSetting, AnimationLookups)
{
    // Types 0 to 5 have a name; the rows for 6 and -1 check both sides of that range.
    const struct
    {
        ORVXAnimationType type;
        std::optional<QString> name;
    } types[] = {{0, "loading-a3"}, {1, "loading-a2"},    {2, "loading-a1"}, {3, "loading-a4"},
                 {4, "loading-a5"}, {5, "loading-small"}, {6, std::nullopt}, {-1, std::nullopt}};
    for (const auto& c : types)
        EXPECT_EQ(ORVXAppSetting::animationNameForType(c.type), c.name) << c.type;

    // An absolute path and a web address come back unchanged, and a bundled name becomes a
    // resource path. A name from the lookup above need not have a path: type 0 gives "loading-a3",
    // for which none is found.
    EXPECT_EQ(ORVXAppSetting::animationPathForName("/srv/spin.json"), "/srv/spin.json");
    EXPECT_EQ(ORVXAppSetting::animationPathForName("https://a.test/x.json"), "https://a.test/x.json");
    EXPECT_EQ(ORVXAppSetting::animationPathForName("loading-a2"), ":/resources/loading-a2.json");
    EXPECT_EQ(ORVXAppSetting::animationPathForName("loading-a3"), std::nullopt);
}

TEST(ORVXAppSetting, PlayerConfig)
{
    // Has to exist before playerConfig() runs, or the message about the font would not be
    // captured.
    log::CaptureSink sink;
    ORVXAppSetting s;
    s.setDisableAudio(true);
    s.setVideoDecodeMode(3);
    s.setVideoScaleQuality(1);
    // Each line must be one name and one value around a single equals sign. "broken line" has none
    // and "a=b=c" has two, so both are dropped, while the space in "Noto Sans" is kept.
    s.setMpvAdvance(QString("scale=spline36\ncache=yes\nbroken line\na=b=c\nsub-font=Noto Sans"));
    const QVariantMap config = s.playerConfig();
    // The whole map is compared, so an extra option fails the test just as a missing one does.
    const QVariantMap expected{
        {"aid", "no"},           {"hwdec", "videotoolbox-copy"}, {"scale", "spline36"},
        {"cache", "yes"},        {"sub-font", "Noto Sans"},      {"sub-fonts-dir", paths::dataDir()},
        {"embeddedfonts", "no"}, {"subs-fallback", "yes"},
    };
    EXPECT_EQ(config, expected);
    // The subtitle font is not among this bundle's resources.
    EXPECT_TRUE(sink.contains("failed copy font, "));
}

TEST(ORVXAppSetting, SharedIsReadOnce)
{
    // The document must be stored before the first call to shared(), because the object is read
    // once and later changes to the store would go unnoticed.
    UserDefaults::standard().setValue(kKey, bytes(fullDocument()));
    ORVXAppSetting& shared = ORVXAppSetting::shared();
    EXPECT_EQ(&shared, &ORVXAppSetting::shared());
    EXPECT_EQ(shared.videoBitrate(), 1'400'000'000);
    // Changes the object in memory; without a save the stored document stays as it was, as the
    // last check confirms.
    shared.setPictureQuality(1);
    EXPECT_EQ(ORVXAppSetting::shared().pictureQuality(), 1);
    EXPECT_EQ(UserDefaults::standard().data(kKey), bytes(fullDocument()));
}
