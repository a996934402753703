/*
 * Checks the orders a media list can be sorted in: the raw text of the SortType values, the list
 * SortKeys returns for them, and how choosing a menu row switches the order. The sort tests fill
 * one field of bare items whose ids are their loaded positions, so an expected id list shows where
 * each input ended up. Titles feed the name orders, dateCreated the dateAdd orders and
 * productionYear the dateRelease orders. Equal keys stay in loaded order in both directions, so a
 * reverse list is not simply the forward list read backwards.
 */
#include "pages/SortType.h"
#include "pages/SortKeys.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orvane;

namespace {

// Items named by position ("0", "1", …) with the given value in one field.
QList<ORVXMediaModel> itemsWith(std::optional<QString> ORVXMediaModel::*field,
                                const QList<std::optional<QString>>& values)
{
    QList<ORVXMediaModel> items;
    for (qsizetype i = 0; i < values.size(); ++i) {
        ORVXMediaModel item;
        item.id = QString::number(i);
        // The member pointer picks the field, so titles, dates and years share this helper;
        // std::nullopt leaves the field missing, which is a different input from an empty text.
        item.*field = values[i];
        items.append(item);
    }
    return items;
}

QStringList idsSorted(const QList<ORVXMediaModel>& items, SortType type)
{
    QStringList ids;
    for (const ORVXMediaModel& item : SortKeys(items).sorted(type))
        ids.append(item.id.value_or(QString()));
    return ids;
}

} // namespace

TEST(SortTypeTest, RawValuesAreExact)
{
    for (SortType type : sorttype::allCases)
        EXPECT_EQ(sorttype::fromRawValue(sorttype::rawValue(type)), type);
    EXPECT_EQ(sorttype::rawValue(sorttype::allCases.front()), "name");
    EXPECT_EQ(sorttype::rawValue(sorttype::allCases.back()), "dateReleaseReverse");
    EXPECT_EQ(qHash(SortType::dateAdd, 7), qHash(QStringLiteral("dateAdd"), 7));

    for (const char* text : {"Name", "NAME", "namereverse", "dateAd", "dateAddreverse", "dateRelease ",
                             "dateReleaseReverseX", ""})
        EXPECT_EQ(sorttype::fromRawValue(QString::fromLatin1(text)), std::nullopt) << text;
}

TEST(SortTypeTest, TitlesCompareByCodePointWithoutCaseOrNumbers)
{
    // Missing and empty titles first, in their loaded order; then capitals before small
    // letters, and "10" before "9".
    const auto items = itemsWith(&ORVXMediaModel::title, {"b", std::nullopt, "B", "a", "10", "9", ""});
    EXPECT_EQ(idsSorted(items, SortType::name), (QStringList{"1", "6", "4", "5", "2", "3", "0"}));
    // Titles 1 (missing) and 6 (empty) tie, so they move to the end as 1, 6 and not as 6, 1.
    EXPECT_EQ(idsSorted(items, SortType::nameReverse), (QStringList{"0", "3", "2", "5", "4", "1", "6"}));

    // Beyond the basic plane a title still sorts by its code point, not by its UTF-16 units.
    const auto wide =
        itemsWith(&ORVXMediaModel::title, {QStringLiteral("\U0001F3AC"), QStringLiteral("\uFF21")});
    // U+1F3AC is stored as the units D83C DFAC, and D83C is below FF21, so comparing units would
    // put item 0 first.
    EXPECT_EQ(idsSorted(wide, SortType::name), (QStringList{"1", "0"}));
}

TEST(SortTypeTest, TitlesCompareWholeBeyondTheirFirstUnits)
{
    // Each pair in its expected order; both loaded orders must sort to it.
    const struct
    {
        // The pairs aim at a key that covers only the start of a title: "abcdef" and "abcdeg"
        // differ at the sixth letter, and "ab" with a trailing U+0000 must not tie with plain
        // "ab". A lone surrogate counts as U+FFFD, so U+FFFC sorts before a lone D800 although its
        // unit value is higher.
        QString first;
        QString second;
    } cases[] = {
        {"abcd", "abcde"},
        {"abcdef", "abcdeg"},
        {"ab", QStringLiteral("ab\u0000")},
        {QStringLiteral("ab\u0000"), "ab\u0001x"},
        {QStringLiteral("long title \uFF21"), QStringLiteral("long title \U0001F3AC")},
        {QStringLiteral("\uFFFC"), QString(QChar(0xD800))},
        {QString(QChar(0xDC00)) + "a", QStringLiteral("\uFFFD") + "b"},
        {"x" + QString(QChar(0xD83C)), QStringLiteral("x\uFFFD\u0001")},
    };
    for (const auto& [first, second] : cases) {
        const auto inOrder = itemsWith(&ORVXMediaModel::title, {first, second});
        // Ties keep the loaded order, so a comparison that wrongly called the pair equal would
        // pass the first check; only the swapped list exposes it.
        const auto swapped = itemsWith(&ORVXMediaModel::title, {second, first});
        EXPECT_EQ(idsSorted(inOrder, SortType::name), (QStringList{"0", "1"})) << first.toStdString();
        EXPECT_EQ(idsSorted(swapped, SortType::name), (QStringList{"1", "0"})) << first.toStdString();
    }
    // An unpaired surrogate reads as U+FFFD, so it ties with one.
    const auto tie =
        itemsWith(&ORVXMediaModel::title,
                  {QStringLiteral("a\uFFFD"), "a" + QString(QChar(0xDFFF)), QStringLiteral("a\uFFFD")});
    // Compared by units, DFFF is below FFFD and the reverse order would be 0, 2, 1.
    EXPECT_EQ(idsSorted(tie, SortType::nameReverse), (QStringList{"0", "1", "2"}));
}

TEST(SortTypeTest, ComposedAndDecomposedAccentsAreEqual)
{
    const QString decomposed = QStringLiteral("Cafe\u0301");
    const QString precomposed = QStringLiteral("Caf\u00E9");
    // The decomposed text has five units and the precomposed four, yet they must tie: the loaded
    // order survives in either arrangement and either direction.
    for (const auto& titles : {QList<std::optional<QString>>{decomposed, precomposed},
                               QList<std::optional<QString>>{precomposed, decomposed}}) {
        const auto items = itemsWith(&ORVXMediaModel::title, titles);
        EXPECT_EQ(idsSorted(items, SortType::name), (QStringList{"0", "1"}));
        EXPECT_EQ(idsSorted(items, SortType::nameReverse), (QStringList{"0", "1"}));
    }
    // Both come after the unaccented word and before a small letter.
    const auto items = itemsWith(&ORVXMediaModel::title, {"cafe", decomposed, "Cafe"});
    EXPECT_EQ(idsSorted(items, SortType::name), (QStringList{"2", "1", "0"}));
}

TEST(SortTypeTest, DatesAddedLatestFirstAndMissingLast)
{
    const auto items =
        itemsWith(&ORVXMediaModel::dateCreated, {"2023-04-01T12:00:00.0000000Z", std::nullopt,
                                                 "2024-01-09T08:00:00Z", "2023-04-01T12:00:00.0000000Z"});
    // Items 0 and 3 have the same date and stay 0, 3 in both lists, while the missing date of item
    // 1 goes from last to first.
    EXPECT_EQ(idsSorted(items, SortType::dateAdd), (QStringList{"2", "0", "3", "1"}));
    EXPECT_EQ(idsSorted(items, SortType::dateAddReverse), (QStringList{"1", "0", "3", "2"}));
}

TEST(SortTypeTest, YearsReadStrictly)
{
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    constexpr qint64 smallest = std::numeric_limits<qint64>::min();
    const struct
    {
        // A year is an optional single sign and ASCII digits; full-width digits, blanks or
        // trailing letters make the whole text count as 0. Values past either qint64 bound also
        // give 0 instead of stopping at the bound.
        std::optional<QString> text;
        qint64 year;
    } cases[] = {
        {std::nullopt, 0},
        {"", 0},
        {"1999", 1999},
        {"+12", 12},
        {"-3", -3},
        {"0012", 12},
        {"12a", 0},
        {" 12", 0},
        {"12 ", 0},
        {"1.5", 0},
        {"+", 0},
        {"-", 0},
        {"+-1", 0},
        {"--1", 0},
        {QStringLiteral("\uFF11\uFF12"), 0},
        {"9223372036854775807", largest},
        {"9223372036854775808", 0},
        {"-9223372036854775808", smallest},
        {"-9223372036854775809", 0},
        {"99999999999999999999999", 0},
    };
    for (const auto& [text, year] : cases)
        EXPECT_EQ(SortKeys::yearKey(text), year) << text.value_or("(none)").toStdString();
}

TEST(SortTypeTest, YearsOrderWithUnreadableOnesAtZero)
{
    const auto items =
        itemsWith(&ORVXMediaModel::productionYear, {"2001", std::nullopt, "-3", "12a", "1999", ""});
    // The keys are 2001, 0, -3, 0, 1999, 0, so the unreadable and missing years stand between 1999
    // and -3 in either direction.
    EXPECT_EQ(idsSorted(items, SortType::dateRelease), (QStringList{"0", "4", "1", "3", "5", "2"}));
    EXPECT_EQ(idsSorted(items, SortType::dateReleaseReverse), (QStringList{"2", "1", "3", "5", "4", "0"}));
}

TEST(SortTypeTest, EqualKeysKeepTheLoadedOrderInBothDirections)
{
    QList<ORVXMediaModel> items =
        itemsWith(&ORVXMediaModel::title, {"same", "other", "same", "same", "other"});
    // One shared year makes every item tie by release, so the differing titles must have no
    // influence on that order.
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i].productionYear = QStringLiteral("2000");
    for (SortType type : {SortType::dateRelease, SortType::dateReleaseReverse})
        EXPECT_EQ(idsSorted(items, type), (QStringList{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(idsSorted(items, SortType::name), (QStringList{"1", "4", "0", "2", "3"}));
    EXPECT_EQ(idsSorted(items, SortType::nameReverse), (QStringList{"0", "2", "3", "1", "4"}));
}

TEST(SortTypeTest, ChoosingRowsSwitchesOrdersAndMovesTheArrow)
{
    const auto arrows = [](SortType current) {
        QStringList shown;
        for (const sorttype::SortMenuRow& row : sorttype::menuRows)
            shown.append(sorttype::arrowSymbol(row, current));
        return shown;
    };
    const struct
    {
        int row;
        SortType after;
        QStringList arrows;
    } steps[] = {
        {1, SortType::dateAdd, {"", "arrow.up", ""}},
        {1, SortType::dateAddReverse, {"", "arrow.down", ""}},
        {0, SortType::name, {"arrow.up", "", ""}},
        {0, SortType::nameReverse, {"arrow.down", "", ""}},
        {0, SortType::name, {"arrow.up", "", ""}},
        {2, SortType::dateRelease, {"", "", "arrow.up"}},
        {1, SortType::dateAdd, {"", "arrow.up", ""}},
        {2, SortType::dateRelease, {"", "", "arrow.up"}},
        {2, SortType::dateReleaseReverse, {"", "", "arrow.down"}},
    };
    SortType current = SortType::name;
    for (const auto& step : steps) {
        const sorttype::SortMenuRow& row = sorttype::menuRows[size_t(step.row)];
        // A row is a pair of orders: choosing it gives the first, or the second when the first is
        // already current. Leaving a row forgets its direction; row 1 was left at dateAddReverse
        // and comes back as dateAdd.
        current = sorttype::switched(current, row.first, row.second);
        EXPECT_EQ(current, step.after) << "row " << step.row;
        EXPECT_EQ(arrows(current), step.arrows) << "row " << step.row;
    }
}
