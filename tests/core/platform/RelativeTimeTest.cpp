// How long ago (or ahead) a time was, told in short units in both interface languages.

#include "core/platform/RelativeTime.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace orvane;

namespace {

const QDateTime now(QDate(2026, 3, 15), QTime(12, 0), QTimeZone::utc());

struct Case
{
    QDateTime date;
    const char* english;
    const char* chinese;
};

} // namespace

TEST(RelativeTime, TheLargestWholeUnitInEitherLanguage)
{
    const Case cases[] = {
        {now, "0 sec. ago", "0秒钟前"},
        {now.addSecs(-1), "1 sec. ago", "1秒钟前"},
        {now.addSecs(-59), "59 sec. ago", "59秒钟前"},
        {now.addSecs(-60), "1 min. ago", "1分钟前"},
        {now.addSecs(-5 * 60 - 59), "5 min. ago", "5分钟前"},
        {now.addSecs(-3600), "1 hr. ago", "1小时前"},
        {now.addSecs(-23 * 3600 - 3599), "23 hr. ago", "23小时前"},
        {now.addDays(-1), "1 day ago", "1天前"},
        // Yesterday evening is hours ago, not a day: elapsed time, not the calendar date.
        {QDateTime(QDate(2026, 3, 14), QTime(20, 0), QTimeZone::utc()), "16 hr. ago", "16小时前"},
        {now.addDays(-6), "6 days ago", "6天前"},
        {now.addDays(-7), "1 wk. ago", "1周前"},
        {now.addDays(-27), "3 wk. ago", "3周前"},
        // One calendar month back, though February had 28 days.
        {now.addMonths(-1), "1 mo. ago", "1个月前"},
        {now.addMonths(-1).addSecs(1), "3 wk. ago", "3周前"},
        {now.addMonths(-11), "11 mo. ago", "11个月前"},
        {now.addYears(-1), "1 yr. ago", "1年前"},
        {now.addYears(-25), "25 yr. ago", "25年前"},
        // A clock set back, or a time written by another device: ahead of now.
        {now.addSecs(30), "in 30 sec.", "30秒钟后"},
        {now.addSecs(120), "in 2 min.", "2分钟后"},
        {now.addDays(2), "in 2 days", "2天后"},
        {now.addYears(1), "in 1 yr.", "1年后"},
    };
    for (const Case& one : cases)
        EXPECT_EQ(relativeTimeText(one.date, now), QString::fromUtf8(one.english)) << one.english;
    test::LanguageScope chinese(UiLanguage::Language::Chinese);
    for (const Case& one : cases)
        EXPECT_EQ(relativeTimeText(one.date, now), QString::fromUtf8(one.chinese)) << one.english;
}

TEST(RelativeTime, CalendarStepsCountInTheZoneOfNow)
{
    // 20:00 on 30 January in UTC is 31 January in Shanghai, whose month back from 1 March
    // ends on 28 February; in UTC it is still 28 February and the month is not yet full.
    const QTimeZone shanghai("Asia/Shanghai");
    ASSERT_TRUE(shanghai.isValid());
    const QDateTime date(QDate(2026, 1, 30), QTime(20, 0), QTimeZone::utc());
    const QDateTime march(QDate(2026, 3, 1), QTime(1, 0), shanghai);
    EXPECT_EQ(relativeTimeText(date, march), "1 mo. ago");
    EXPECT_EQ(relativeTimeText(date, march.toUTC()), "4 wk. ago");
}

TEST(RelativeTime, AnInvalidDateTellsNothing)
{
    EXPECT_EQ(relativeTimeText(QDateTime(), now), "");
    EXPECT_EQ(relativeTimeText(now, QDateTime()), "");
}
