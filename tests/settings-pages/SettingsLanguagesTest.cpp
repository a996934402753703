// The settings list and every settings page in each language: grabbed for people to look at,
// English with no Chinese left in what shows, Chinese with the Chinese texts.
#include "SampleProductLinks.h"
#include "SettingsStage.h"

#include "settings-pages/ProductInfo.h"
#include "support/LanguageScope.h"
#include "support/ShownTexts.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orvane;
using test::SettingsStage;

namespace {

struct Language
{
    UiLanguage::Language language;
    const char* suffix;
};

class SettingsLanguagesTest : public testing::TestWithParam<Language>
{
protected:
    void SetUp() override { ProductInfo::shared().setLinks(test::sampleProductLinks()); }
    void TearDown() override { ProductInfo::shared().setLinks(ProductLinks::built()); }

    bool english() const { return GetParam().language == UiLanguage::Language::English; }
    QString grabName(const char* page) const
    {
        return QStringLiteral("settings-%1-%2").arg(QLatin1String(page), QLatin1String(GetParam().suffix));
    }

    test::LanguageScope language{GetParam().language};
};

const char* const pages[] = {"AppearancesSettingsView", "VideoSettingsView", "AudioSettingsView",
                             "CloudSyncSettingsView",   "OtherSettingsView", "CacheSettingsView",
                             "LanguageSettingsView",    "AboutSettingsView"};

} // namespace

TEST_P(SettingsLanguagesTest, TheListShowsOneLanguage)
{
    auto stage = SettingsStage::rootPage();
    ASSERT_TRUE(stage->waitForItem(QStringLiteral("categoryRow7")));
    stage->grab(qPrintable(grabName("list").mid(9)));
    const QStringList chinese = test::chineseShownTexts(stage->root());
    if (english())
        EXPECT_TRUE(chinese.isEmpty()) << chinese.join(u" | ").toStdString();
    else
        EXPECT_TRUE(chinese.contains(QStringLiteral("视频设置"))) << chinese.join(u" | ").toStdString();
}

TEST_P(SettingsLanguagesTest, EveryPageShowsOneLanguage)
{
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        SettingsStage stage(QByteArray(page) + " { objectName: 'page'; focus: true }");
        ASSERT_TRUE(stage.item(QStringLiteral("page")));
        stage.grab(qPrintable(grabName(page).mid(9)));
        const QStringList chinese = test::chineseShownTexts(stage.root());
        if (english())
            EXPECT_TRUE(chinese.isEmpty()) << chinese.join(u" | ").toStdString();
        else
            EXPECT_FALSE(chinese.isEmpty());
    }
}

// The registration rows concern viewers in China only.
TEST_P(SettingsLanguagesTest, TheRegistrationRowsShowOnlyInChinese)
{
    SettingsStage stage("AboutSettingsView { objectName: 'page'; focus: true }");
    for (const char* row : {"legalInfoLink", "algorithmFilingLink"}) {
        QQuickItem* link = stage.item(QString::fromLatin1(row));
        ASSERT_TRUE(link) << row;
        EXPECT_EQ(link->isVisible(), !english()) << row;
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SettingsLanguagesTest,
                         testing::Values(Language{UiLanguage::Language::English, "en"},
                                         Language{UiLanguage::Language::Chinese, "zh"}),
                         [](const testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.suffix);
                         });
